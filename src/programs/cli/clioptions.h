#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// What one tamvex-cli command accepts: switches ("--variants"), options
// that take a value ("--width N") and how many operands follow.
struct CliCommandSyntax {
    QString name;
    QStringList switches;
    QStringList valueOptions;
    int minOperands = 0;
    int maxOperands = 0; // -1: no upper bound
};

// A command line as one command reads it.
struct CliArguments {
    QSet<QString> switches;
    QHash<QString, QString> values; // the last value given for each option
    QStringList operands;
    QString error; // what is wrong with the command line; empty when nothing

    bool has(const QString &option) const { return switches.contains(option); }
    QString value(const QString &option, const QString &fallback = QString()) const
    {
        return values.value(option, fallback);
    }
};

// Reads args (the words after the command's name) by syntax. Options may
// stand anywhere before "--"; every word after "--", and every word that
// does not begin with "--", is an operand (so a query may begin with "-"
// or "+"). An unknown option, an option without its value and a wrong
// number of operands set error, worded for the reader.
CliArguments parseCliArguments(const CliCommandSyntax &syntax, const QStringList &args);
