#include "systemerror.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

QString systemErrorText(int error)
{
    switch (error) {
    case ENOSPC:
        return QCoreApplication::translate("SystemError", "the disk is full");
    case EDQUOT:
        return QCoreApplication::translate("SystemError", "the disk quota is used up");
    case 0:
        // A short write without an errno: the disk took only part of it.
        return QCoreApplication::translate("SystemError", "the data was written only in part");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}
