/*
 * Writes tamvex-cli's output and remembers the first failed write to standard output, so that
 * finishOutput can report it and exit with 2. Failures on standard error are not recorded.
 */
#include "clioutput.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
int failedErrno = 0; // the first failed write's errno; 0 while none failed

void write(std::FILE *stream, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    // errno is cleared so that a value left from an earlier call is not recorded. When a short
    // write sets no errno, EIO is used instead.
    errno = 0;
    const std::size_t written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    // Only the first failure is kept, so the message names the cause that came first.
    if (written != std::size_t(bytes.size()) && stream == stdout && failedErrno == 0)
        failedErrno = errno != 0 ? errno : EIO;
}
}

namespace CliOutput {

void out(const QByteArray &bytes)
{
    write(stdout, bytes);
}

void outText(const QString &text)
{
    write(stdout, text.toUtf8());
}

void errLine(const QString &text)
{
    write(stderr, text.toUtf8() + '\n');
}

int finishOutput(int exitCode)
{
    errno = 0;
    // Data still in the stdio buffer is written only here, so a full disk can first show up at
    // this point.
    if (std::fflush(stdout) != 0 && failedErrno == 0)
        failedErrno = errno != 0 ? errno : EIO;
    // ferror catches an error flag that was set without a short write or a failed flush.
    if (failedErrno == 0 && std::ferror(stdout))
        failedErrno = EIO;
    if (failedErrno == 0)
        return exitCode;
    // strerror is the system's wording, in the C locale's language.
    errLine(QCoreApplication::translate("TamvexCli", "tamvex-cli: the output could not be written whole: %1")
                .arg(QString::fromLocal8Bit(std::strerror(failedErrno))));
    return 2;
}
}
