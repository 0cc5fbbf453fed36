/*
 * Shortens menu captions to a fixed width and supplies a width measure based on the application
 * font.
 */
#include "bookmarks/MenuCaption.h"

#include "common/FileUtils.h"
#include "platform/ScreenMetrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <memory>
#include <optional>

// Whether the text was cut is discarded.
QString ShortCaption(const QString& text, const TextMeasure& measure, bool cutInMiddle) {
    bool truncated = false;
    return ShortenText(text, truncated, kCaptionTwips, cutInMiddle, measure);
}

// The cache is shared by every copy of the returned function and is rebuilt when the application
// font changes.
TextMeasure ApplicationFontMeasure() {
    struct Metrics {
        QFont font;
        std::optional<QFontMetrics> metrics;
    };
    auto cache = std::make_shared<Metrics>();
    return [cache](const QString& text) {
        const QFont font = QApplication::font();
        if (!cache->metrics || font != cache->font) {
            cache->font = font;
            cache->metrics.emplace(font);
        }
        return Twips::FromPixels(cache->metrics->horizontalAdvance(text), Twips::StandardDpi);
    };
}
