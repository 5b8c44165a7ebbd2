/*
 * Loads and saves whole condition files, and turns every failure into a Failure whose description
 * begins with the path. load opens the file through RegularFile with a size cap, reads all of its
 * bytes and hands them to ConditionText::fromFileBytes. save checks the path with unwritableReason
 * and converts the text with ConditionText::toFileBytes before anything is written, then writes
 * through WholeFileWrite. The helpers in the anonymous namespace supply the reader-facing reasons,
 * and they treat a path ending in "/" as no file chosen.
 */
#include "conditionfile.h"

#include "regularfile.h"

#include <QCoreApplication>

#include "conditiontext.h"
#include "wholefilewrite.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A file with none of these three bits is reported as read-only, whichever user runs the program.
constexpr auto anyWriteBit = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;

Failure fileFailure(int number, const QString &path, const QString &reason)
{
    // Every description uses this one translatable "path：reason" pattern, so a translation can
    // reorder the two parts.
    return Failure{number, QCoreApplication::translate("ConditionFile", "%1：%2").arg(path, reason)};
}

QString noFileChosen()
{
    return QCoreApplication::translate("ConditionFile", "沒有選擇檔案；請先在檔案清單中點選檔案。");
}

// Why a file cannot be read, in the reader's words where we know them.
QString unreadableReason(const QString &path, const QString &systemReason)
{
    // A path ending in "/" is what fullPath gives for an empty name, that is, a folder with no
    // file picked.
    if (path.endsWith(QLatin1Char('/')))
        return noFileChosen();
    const QFileInfo info(path);
    if (!info.exists())
        return QCoreApplication::translate("ConditionFile", "找不到這個檔案（可能已被移除或改名）。");
    if (!info.isFile())
        return QCoreApplication::translate("ConditionFile", "這不是檔案。");
    // The system's own reason is shown only after the path is known to exist and to be a regular
    // file.
    return QCoreApplication::translate("ConditionFile", "無法讀取這個檔案（%1）。").arg(systemReason);
}

// Where a path cannot take a new file, the reason; empty when it can.
QString unwritableReason(const QString &path)
{
    if (path.endsWith(QLatin1Char('/')))
        return noFileChosen();
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return QCoreApplication::translate("ConditionFile", "這不是檔案。");
    // Only the permission bits are looked at here; whether this process may really write the file
    // shows up in the write itself.
    if (info.exists() && !(info.permissions() & anyWriteBit))
        return QCoreApplication::translate("ConditionFile", "這個檔案是唯讀的。");
    // The folder is checked even when the file is missing, because a new file would be made there;
    // a relative path is resolved against the current directory.
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return QCoreApplication::translate("ConditionFile", "資料夾 %1 已不存在或不是資料夾。").arg(folder.filePath());
    return QString();
}
}

namespace ConditionFile {

QString fullPath(const QString &folder, const QString &name)
{
    // fullPath("/a", "b") gives "/a/b", and fullPath("/", "b") gives "/b".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

Result<QString> load(const QString &path)
{
    // Opened without blocking and checked on the open handle: a FIFO or a
    // device swapped in for the file is refused, never waited for or read.
    RegularFile file = RegularFile::open(path, MaxFileBytes);
    if (!file.isOpen()) {
        // A TooLarge refusal gets its own message; MaxFileBytes >> 20 gives 16 for the 16 MiB cap.
        // Every other refusal goes to unreadableReason, which examines the path again.
        const QString why = file.refusal() == FileRefusal::TooLarge
            ? QCoreApplication::translate("ConditionFile", "檔案太大（超過 %1 MB），不是條件檔。").arg(MaxFileBytes >> 20)
            : unreadableReason(path, file.reasonText());
        return fileFailure(FailureNumber::FileIo, path, why);
    }
    QByteArray bytes;
    if (!file.readAll(bytes))
        return fileFailure(FailureNumber::FileIo, path, QCoreApplication::translate("ConditionFile", "讀取失敗（%1）。").arg(file.reasonText()));
    Result<QString> text = ConditionText::fromFileBytes(bytes);
    // A decoding failure keeps its own number, such as BadCharacter, and only gets the path put in
    // front of its description.
    if (!text)
        return fileFailure(text.failure().number, path, text.failure().description);
    return text;
}

Status save(const QString &path, const QString &text)
{
    if (const QString reason = unwritableReason(path); !reason.isEmpty())
        return fileFailure(FailureNumber::PathAccess, path, reason);
    // Encoding before writing means that a character which cannot be stored fails while the file
    // is still untouched.
    const Result<QByteArray> bytes = ConditionText::toFileBytes(text);
    if (!bytes)
        return fileFailure(bytes.failure().number, path, bytes.failure().description);
    const WholeFileWriteOutcome written = WholeFileWrite::write(path, bytes.value());
    // touched says whether WholeFileWrite had already changed the target, and that picks between
    // the "partly written" and "unchanged" messages.
    if (!written.written)
        return fileFailure(FailureNumber::PathAccess, path,
                           written.touched ? QCoreApplication::translate("ConditionFile", "寫入失敗（%1）；檔案可能只寫入了一部分。").arg(written.reason)
                                           : QCoreApplication::translate("ConditionFile", "寫入失敗（%1）；檔案未變更。").arg(written.reason));
    return Status();
}
}
