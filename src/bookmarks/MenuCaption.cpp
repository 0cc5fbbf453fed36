#include "bookmarks/MenuCaption.h"

#include "common/FileUtils.h"

QString ShortCaption(const QString& text, const TextMeasure& measure, bool cutInMiddle) {
    bool truncated = false;
    return ShortenText(text, truncated, kCaptionTwips, cutInMiddle, measure);
}
