/*
 * Splits a command's words into switches, option values and operands, following one
 * CliCommandSyntax, and stops at the first unknown option or missing value.
 */
#include "clioptions.h"

#include <QCoreApplication>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("TamvexCli", text);
}
}

CliArguments parseCliArguments(const CliCommandSyntax &syntax, const QStringList &args)
{
    CliArguments parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &word = args.at(i);
        // A word such as "-x" or a lone "-" is an operand, and so is every word after "--", even
        // one beginning with "--".
        if (optionsEnded || !word.startsWith(QLatin1String("--"))) {
            parsed.operands << word;
            continue;
        }
        // The "--" itself is neither stored nor counted as an operand.
        if (word == QLatin1String("--")) {
            optionsEnded = true;
        } else if (syntax.switches.contains(word)) {
            parsed.switches.insert(word);
        } else if (syntax.valueOptions.contains(word)) {
            if (i + 1 >= args.size()) {
                parsed.error = tr("%1 needs a value.").arg(word);
                return parsed;
            }
            // The next word is taken as the value even if it begins with "--". A repeated option
            // overwrites the earlier value.
            parsed.values.insert(word, args.at(++i));
        } else {
            parsed.error = tr("unknown option '%1'.").arg(word);
            return parsed;
        }
    }
    const qsizetype count = parsed.operands.size();
    // A negative maxOperands means no upper bound, so import only needs at least one source.
    // Syntaxes taking exactly one operand get the hint to quote the QUERY.
    if (count < syntax.minOperands || (syntax.maxOperands >= 0 && count > syntax.maxOperands))
        parsed.error = syntax.maxOperands == 1 && syntax.minOperands == 1
                           ? tr("give one QUERY (quote it when it holds blanks).")
                           : tr("wrong number of arguments.");
    return parsed;
}
