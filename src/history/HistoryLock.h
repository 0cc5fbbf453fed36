#pragma once

#include "platform/FileLock.h"

#include <QString>

// Every operation on a history file holds the file's lock (see FileLock).
using HistoryLock = FileLock;

// Between operations the history file carries the read-only attribute (no write permission);
// an operation makes it writable for the owner first.
bool SetHistoryFileWritable(const QString& path);
bool SetHistoryFileReadOnly(const QString& path);
