#pragma once

#include <QString>

// The system's reason for a failed call (an errno value) for a message: the
// reasons a reader can act on in the reader's language (a full disk, a used
// up quota), any other as the system words it; never "Unknown error" for 0.
QString systemErrorText(int error);
