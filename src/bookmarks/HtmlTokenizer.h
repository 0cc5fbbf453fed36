#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// A small HTML tokenizer for bookmark files: start and end tags with their attributes, text,
// comments and declarations. It never fails: a tag cut off by the end of the text is dropped,
// a "<" that starts no tag is text.
class HtmlTokenizer {
public:
    struct Attribute {
        QString name;  // lower case
        QString value; // character references decoded
    };
    struct Token {
        enum Type { StartTag, EndTag, Text, Comment, Declaration, End };
        Type type = End;
        QString name;     // tags: lower case
        QStringView text; // Text: raw (undecoded) text
        QList<Attribute> attributes;
        QString attribute(const QString& name) const;
    };

    explicit HtmlTokenizer(QStringView text) : m_text(text) {}
    Token next();

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// Decodes character references: "&amp;", "&#39;", "&#x27;" and the named ones exports use.
// Unknown or malformed references stay as written.
QString DecodeCharacterReferences(QStringView text);
