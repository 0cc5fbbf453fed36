#pragma once

class QWidget;

// Finding text in the page shown.
class PageFind {
public:
    virtual ~PageFind() = default;

    // Shows the find bar (owned by `owner`, or the control's window); with `next`, finds the
    // next match of the text already searched for, if any.
    virtual void ShowFind(QWidget* owner, bool next = false) = 0;
    // There is a page to search in and it has finished loading.
    virtual bool CanFind() const = 0;
};
