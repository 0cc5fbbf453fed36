#pragma once

#include <QString>

// Addresses of the built-in pages and pictures served by the "res" scheme.
namespace BuiltinAddresses {
inline const QString LibraryFile = QStringLiteral("kv30plus.dll");
inline const QString Root = QStringLiteral("res://") + LibraryFile;
inline const QString BlankPage = Root + QStringLiteral("/blank.htm");
inline const QString DefaultHome = Root + QStringLiteral("/gohome.htm");
inline const QString WebInfoPage = Root + QStringLiteral("/kvwinfo.htm");
inline const QString WebInfoPage2 = Root + QStringLiteral("/kvwinfo2.htm");
inline const QString WebInfoLogo = Root + QStringLiteral("/custom/rid_wilogo");
} // namespace BuiltinAddresses
