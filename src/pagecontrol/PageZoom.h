#pragma once

// The size of the page's text.
class PageZoom {
public:
    virtual ~PageZoom() = default;

    static constexpr int SmallestTextSize = 0, NormalTextSize = 2, LargestTextSize = 4;
    // Text size 0 (smallest) to 4 (largest); another number is refused with ControlError.
    virtual void SetTextSize(int size) = 0;
};
