#pragma once

#include <QByteArray>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

// A terminal for a child's standard error, for what the programs tell a
// terminal only: give slave() to the child (QProcess::setChildProcessModifier
// with dup2), read text() once it has ended.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    bool isValid() const { return m_slave >= 0; }
    int slave() const { return m_slave; }
    // What the child wrote, once it has ended.
    QByteArray text() const
    {
        QByteArray all;
        ::fcntl(m_master, F_SETFL, O_NONBLOCK);
        char buffer[4096];
        for (ssize_t n; (n = ::read(m_master, buffer, sizeof buffer)) > 0;)
            all.append(buffer, n);
        return all;
    }

private:
    int m_master = -1;
    int m_slave = -1;
};
