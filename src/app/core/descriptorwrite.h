#pragma once

#include <QByteArray>

// Writes every byte of bytes to the open descriptor fd, going on after a
// write cut short or interrupted by a signal. False (errno telling why)
// when a write fails or writes nothing.
bool writeAllBytes(int fd, const QByteArray &bytes);
