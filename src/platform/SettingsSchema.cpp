/*
 * Backs the settings table with its lookups: All() lists every Setting in table order, and
 * KeyPath() turns a Setting's key into a path in the store. NumberOf and NumberFrom decide what
 * number a stored value yields. Read, Write and the typed readers all pass that path and the
 * setting's name (or a family member's name) to the library, so every reader applies the same
 * range and default rules. MarkdownTable() walks All() and prints each Setting's row; when no
 * default or allowed values are written, it builds them from form, min and max.
 */
#include "platform/SettingsSchema.h"

#include "platform/KVLibrary.h"

#include <cmath>

namespace Settings {

const QList<const Setting*>& All() {
    // Built on the first call; a Setting that is not listed here is missing from MarkdownTable().
    static const QList<const Setting*> all{
        &AppPath,           &AppName,           &AppVersion,
        &LastTimeDate,      &CurrentUser,       &GlobalOffline,
        &Headline,          &DownloadFolder,    &TranslationService,
        &ProgramVersion,    &LibraryVersion,    &ControlVersion,
        &TimerVersion,      &UserBookmarksFile, &UserLinksFile,
        &UserStartPageType, &UserHomePage,      &UserLastPage,
        &HistoryExpiry,     &UseAutoUpdate,     &LastAutoUpdate,
        &UseNetscapeBmks,   &NetscapeBmkPath,   &NetscapeBmkErr,
        &UseHeadlines,      &AllowPopups,       &DownloadCtrl,
        &HostInfo,          &UserAgent,         &ToolbarState,
        &WindowState,       &WindowPos,         &FontSize,
        &WebInfoVisible,    &WebInfoLastWidth,  &ConnectionCheck,
        &DefaultBrowser,    &UserBmkComments,   &FavoritesPath,
        &RunAppUse,         &RunAppClose,       &RunApp1,
        &RunApp2,           &RunApp3,           &SiteAddress,
        &TranslationSite,   &SitePermission,    &NetscapeFileLocation,
    };
    return all;
}

const Setting& RunApp(int n) {
    // Any n other than 1 or 2 gives RunApp3, 0 and 4 included.
    return n == 1 ? RunApp1 : n == 2 ? RunApp2 : RunApp3;
}

QString KeyPath(const Setting& s, const QString& userKey) {
    switch (s.key) {
    case Key::Main:
        return QString::fromLatin1(MainKeyPath);
    case Key::User:
        return userKey;
    case Key::Components:
        return QString::fromLatin1(ComponentsKeyPath);
    case Key::Sites:
        return QString::fromLatin1(SitesKeyPath);
    case Key::SitePermissions:
        // Without a site this is the family's parent key; with the site "news" it becomes
        // "\KelvaneBrowser\Site Permissions\news".
        return QString::fromLatin1(SitePermissionsKeyPath) +
               (userKey.isEmpty() ? QString() : QLatin1Char('\\') + userKey);
    case Key::Netscape:
        return QString::fromLatin1(NetscapeKeyPath);
    }
    // Reached only for a Key value outside the enum; the empty path is then passed on.
    return {};
}

std::optional<qint32> NumberOf(const QVariant& value) {
    // Stored integers are cast to 32 bits without the range check that text gets.
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        return static_cast<qint32>(value.toLongLong());
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    // Text is read as a double, so " 3.6 " gives 4 through lround, while "abc" or "3e10" give no
    // number and infinities or NaN are dropped.
    if (!ok || !std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0) return std::nullopt;
    return static_cast<qint32>(std::lround(d));
}

qint32 NumberFrom(const Setting& s, const QVariant& stored) {
    const auto n = NumberOf(stored);
    // A switch is off only when a number reads as 0 (" 0.4 " does); a missing value or text such
    // as "off" counts as on.
    if (s.form == Form::Switch) return n && *n == 0 ? 0 : 1;
    // A value out of range or unreadable falls back: FontSize stored as 7 gives its default 2, and
    // HistoryExpiry stored as -5 gives 30.
    return n && *n >= s.min && *n <= s.max ? *n : s.fallback;
}

namespace {
QString nameOf(const Setting& s, const QString& name) {
    // An empty name means the setting's own name; families such as site words pass theirs.
    return name.isEmpty() ? Name(s) : name;
}
} // namespace

QVariant Read(KVLibrary& library, const Setting& s, const QString& userKey, const QString& name) {
    return library.ReadSetting(KeyPath(s, userKey), nameOf(s, name));
}

std::optional<qint32> Stored(KVLibrary& library, const Setting& s, const QString& userKey) {
    return NumberOf(Read(library, s, userKey));
}

qint32 Number(KVLibrary& library, const Setting& s, const QString& userKey) {
    return NumberFrom(s, Read(library, s, userKey));
}

bool Switch(KVLibrary& library, const Setting& s, const QString& userKey) {
    return NumberFrom(s, Read(library, s, userKey)) != 0;
}

QString Text(KVLibrary& library, const Setting& s, const QString& userKey) {
    return Read(library, s, userKey).toString();
}

bool Write(KVLibrary& library, const Setting& s, const QString& userKey, const QVariant& value,
           const QString& name) {
    // The kind passed is always the table's, whatever type the QVariant holds.
    return library.WriteSetting(KeyPath(s, userKey), nameOf(s, name), value, s.kind);
}

bool Write(KVLibrary& library, const Setting& s, const QVariant& value) {
    return Write(library, s, QString(), value);
}

namespace {
QString shownKey(const Setting& s) {
    switch (s.key) {
    case Key::User:
        // Profile settings show a placeholder under the Users path, because the real key differs
        // from one profile to the next.
        return QString::fromLatin1(UsersKeyPath) + QStringLiteral("\\<profile>");
    case Key::SitePermissions:
        return KeyPath(s, QStringLiteral("<site>"));
    default:
        return KeyPath(s);
    }
}

QString shownNumber(qint32 n) {
    return QString::number(n);
}

QString shownDefault(const Setting& s) {
    // A written default wins; an empty one falls back to text built from the form.
    if (*s.shownDefault) return QString::fromUtf8(s.shownDefault);
    switch (s.form) {
    case Form::Switch:
        // Switches default to on, matching NumberFrom's 1 for a missing value.
        return QStringLiteral("1 (on)");
    case Form::Number:
        return shownNumber(s.fallback);
    case Form::Text:
        break;
    }
    return QStringLiteral("none");
}

QString shownAllowed(const Setting& s) {
    if (*s.allowed) return QString::fromUtf8(s.allowed);
    switch (s.form) {
    case Form::Switch:
        return QStringLiteral("only 0 is off");
    case Form::Number:
        // INT_MIN and INT_MAX mark an open end: HistoryExpiry (0 to INT_MAX) shows "0 or more",
        // while FontSize shows "0 to 4".
        if (s.min == INT_MIN && s.max == INT_MAX) return QStringLiteral("any number");
        if (s.max == INT_MAX) return shownNumber(s.min) + QStringLiteral(" or more");
        if (s.min == INT_MIN) return shownNumber(s.max) + QStringLiteral(" or less");
        return shownNumber(s.min) + QStringLiteral(" to ") + shownNumber(s.max);
    case Form::Text:
        break;
    }
    return QStringLiteral("any text");
}

// Backslashes of key paths are shown as they are typed; "|" would end a cell.
QString cell(QString text) {
    return text.replace(QLatin1Char('|'), QStringLiteral("\\|"));
}
} // namespace

QString MarkdownTable() {
    QString out = QStringLiteral("| Key path | Name | Kind | Default | Allowed | What it holds |\n"
                                 "|---|---|---|---|---|---|\n");
    for (const Setting* s : All()) {
        // The kind column has only two words: any SettingsStore kind other than Number prints as
        // text.
        const QStringList cells{
            QLatin1Char('`') + shownKey(*s) + QLatin1Char('`'),
            QLatin1Char('`') + Name(*s) + QLatin1Char('`'),
            s->kind == SettingsStore::Number ? QStringLiteral("number") : QStringLiteral("text"),
            shownDefault(*s),
            shownAllowed(*s),
            QString::fromUtf8(s->about),
        };
        out += QStringLiteral("| ");
        for (qsizetype i = 0; i < cells.size(); ++i)
            out += (i ? QStringLiteral(" | ") : QString()) + cell(cells[i]);
        out += QStringLiteral(" |\n");
    }
    return out;
}

} // namespace Settings
