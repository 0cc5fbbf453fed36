#pragma once

#include <QStringList>

// The private address schemes of the program: "res" (built-in pages and pictures) and the
// internal command schemes. They must be registered before the application object exists.
namespace Schemes {
inline const QString Res = QStringLiteral("res");
const QStringList& commandSchemes(); // nic, nicsurfto, nicwebinfo, nicicq, nicmain
void registerAll();
} // namespace Schemes
