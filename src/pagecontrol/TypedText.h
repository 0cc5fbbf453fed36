#pragma once

#include <QString>

// Typed text that is no address: the page control searches the web for it instead of failing.
namespace TypedText {

// True when `text` (trimmed) reads as an address: it begins with a scheme the engine knows
// ("http:", "file:", "about:", "nic:"...) or with "/" (a file path), or it has no blank and
// names a host with a dot in it, "localhost", or an address in brackets (any of them may
// carry a port and a path). "rock music", "kelvane" and "" are no addresses.
bool IsAddress(const QString& text);

// The search request for `query`: `request` with its "%s" replaced by the query,
// percent-encoded (so "&", "#" or "+" in it stay part of the query); without "%s" in
// `request` the query is appended.
QString SearchAddress(const QString& request, const QString& query);

} // namespace TypedText
