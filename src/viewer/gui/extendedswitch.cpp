/*
 * Keeps the extended-query switch in per-user settings and shows a badge on the window while it is
 * on. read() parses and compiles query text into a shared matcher, but only while the switch is
 * on. search() wraps a matcher in a job that runs the extended search with a cancel token.
 */
#include "extendedswitch.h"

#include "extendedmatcher.h"
#include "extendedqueryparser.h"
#include "extendedsearch.h"
#include "fonts.h"
#include "messagebox.h"

#include <QLabel>
#include <QLineEdit>
#include <QSettings>

namespace {
// Per user, beside the variant switch's state.
QSettings settings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamvex"), QStringLiteral("Tamvex"));
}
}

ExtendedSwitch::ExtendedSwitch(QWidget *window) : QObject(window)
{
    // A child of the window, so it is deleted with it; its placement is not set here.
    m_badge = new QLabel(QStringLiteral(u"擴"), window);
    m_badge->setObjectName(QStringLiteral("ExtendedBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setAutoFillBackground(true);
    QPalette colours = m_badge->palette();
    colours.setColor(QPalette::Window, QColor(24, 60, 140));
    colours.setColor(QPalette::WindowText, QColor(255, 255, 255));
    m_badge->setPalette(colours);
    m_badge->setFont(Fonts::mingLiU(12, true));
    m_badge->setToolTip(tr("Extended queries: on (F6 turns them off). Example: 桂枝 NEAR/5 芍藥 !麻黃"));
    // Off unless turned on before; show() then matches the badge to the stored state.
    m_on = settings().value(QLatin1String(SettingsKey), false).toBool();
    show();
}

void ExtendedSwitch::toggle()
{
    m_on = !m_on;
    QSettings kept = settings();
    kept.setValue(QLatin1String(SettingsKey), m_on);
    // Written out at once, not only when the settings object goes.
    kept.sync();
    show();
}

void ExtendedSwitch::show()
{
    m_badge->setVisible(m_on);
}

std::shared_ptr<const ExtendedMatcher> ExtendedSwitch::read(const QString &trimmedText, const VariantTable *variants,
                                                            QLineEdit *queryBox, bool *malformed) const
{
    *malformed = false;
    // A null result with *malformed false means a plain search. Callers tell it from a failed
    // query only by *malformed.
    if (!m_on || trimmedText.isEmpty())
        return nullptr;
    const ParsedExtendedQuery parsed = parseExtendedQuery(trimmedText);
    if (!parsed.ok()) {
        *malformed = true;
        MessageBox::show(parsed.error->message);
        // The place: the rest of the piece between blanks where it is.
        const int at = parsed.error->position;
        const int blank = trimmedText.indexOf(QLatin1Char(' '), at);
        queryBox->setFocus(Qt::OtherFocusReason);
        queryBox->setSelection(at, std::max(1, (blank < 0 ? int(trimmedText.size()) : blank) - at));
        return nullptr;
    }
    // A query that parses can still fail to compile against the variant table.
    auto matcher = ExtendedMatcher::compile(parsed.query, variants);
    if (!matcher.ok()) {
        *malformed = true;
        MessageBox::showFailure(matcher.failure());
        return nullptr;
    }
    return std::make_shared<const ExtendedMatcher>(std::move(matcher).value());
}

std::function<SearchOutcome(const SearchCancel *)> ExtendedSwitch::search(std::shared_ptr<const ExtendedMatcher> matcher,
                                                                           const QString &trimmedText,
                                                                           const DatabaseLocation &location,
                                                                           TermIndexRegistry *index)
{
    // The job holds its own copy of the text and location and a share of the matcher, so it can
    // run after the caller's values are gone.
    return [matcher = std::move(matcher), trimmedText, location, index](const SearchCancel *cancel) {
        return runExtendedSearch(*matcher, trimmedText, location, index, cancel);
    };
}
