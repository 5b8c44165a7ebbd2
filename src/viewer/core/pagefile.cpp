/*
 * Turns readRegularFile's refusal into the page reader's states. Only an unrefused read carries
 * bytes. A missing file, a folder, a link or a file without permission cannot be opened, and other
 * read errors count as a failed read.
 */
#include "pagefile.h"

#include "regularfile.h"

#include <cerrno>

PageFile readPageFile(const QString &path, qint64 maxBytes)
{
    FileBytes read = readRegularFile(path, maxBytes);
    PageFile page;
    switch (read.refusal) {
    case FileRefusal::None:
        page.state = PageFileState::Read;
        page.bytes = std::move(read.bytes);
        break;
    case FileRefusal::NotAFile:
        page.state = PageFileState::NotAFile;
        break;
    case FileRefusal::TooLarge:
        page.state = PageFileState::TooLarge;
        break;
    case FileRefusal::Unreadable:
        // A file without read permission cannot be opened; any other
        // error came from reading it.
        page.state = (read.error == EACCES || read.error == EPERM) ? PageFileState::CannotOpen : PageFileState::ReadFailed;
        break;
    case FileRefusal::Missing:
    case FileRefusal::Folder:
    // A refused link gets the same state as a missing file.
    case FileRefusal::Link:
        page.state = PageFileState::CannotOpen;
        break;
    }
    return page;
}
