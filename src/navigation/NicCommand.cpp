/*
 * Splits "nic:" command addresses into a name and an argument after lower-casing the rest.
 */
#include "navigation/NicCommand.h"

#include "navigation/UrlUtils.h"
#include "platform/KvError.h"

QString ParseNicCommand(const QString& address, int part) {
    int kind = 0;
    if (!IsNicUrl(address, kind) || kind != 0) return {};
    const QString text = address.mid(4).toLower();
    if (part == 0) return text;
    const qsizetype open = text.indexOf('(');
    if (part == 1) return open < 0 ? text : text.left(open);
    if (part != 2 || open < 0) return {};
    const qsizetype close = text.indexOf(')');
    // close < open also covers a missing ")" (index -1) and a ")" before "(", as in "nic:a)b(c".
    if (close < open)
        throw KvError(KvErrors::InvalidProcedureCall,
                      QStringLiteral("Invalid procedure call or argument"));
    return text.mid(open + 1, close - open - 1);
}
