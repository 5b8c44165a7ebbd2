/*
 * Keeps a per-user on/off setting for variant-aware searching, loads the variant table only when
 * it is first needed, and shows a coloured badge on the window while the switch is on. The
 * constructor restores the kept state, but only if the table loads. toggle loads the table before
 * switching on and shows a message instead of switching if that fails. It then stores the new
 * state and updates the badge. plan builds a variant query when markingTable() gives a table, and
 * a plain query otherwise.
 */
#include "variantswitch.h"

#include "fonts.h"
#include "messagebox.h"
#include "programfolder.h"
#include "queryplan.h"
#include "variantplan.h"

#include <QLabel>
#include <QSettings>

namespace {
// Per user, under the program's own name (the program sets no application
// name of its own, so it is given here).
bool keptState()
{
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamvex"),
                             QStringLiteral("Tamvex"));
    // A missing key reads as false, so the switch starts off until the user has turned it on once.
    return settings.value(QLatin1String(VariantSwitch::SettingsKey), false).toBool();
}

void keep(bool on)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamvex"), QStringLiteral("Tamvex"));
    settings.setValue(QLatin1String(VariantSwitch::SettingsKey), on);
    // The setting is written to disk at each toggle, not left for QSettings to flush later.
    settings.sync();
}
}

VariantSwitch::VariantSwitch(QWidget *window) : QObject(window)
{
    m_badge = new QLabel(QStringLiteral(u"通"), window);
    m_badge->setObjectName(QStringLiteral("VariantBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setAutoFillBackground(true);
    QPalette colours = m_badge->palette();
    colours.setColor(QPalette::Window, QColor(160, 24, 28));
    colours.setColor(QPalette::WindowText, QColor(255, 255, 255));
    m_badge->setPalette(colours);
    m_badge->setFont(Fonts::mingLiU(12, true));
    m_badge->setToolTip(tr("異體字、簡體字通檢：開（按 F8 關閉）"));
    // loadTable runs only when the kept state is on. A failed load leaves the switch off without a
    // message, and the stored setting is not rewritten, so the next start tries again.
    m_on = keptState() && !loadTable();
    show();
}

std::optional<Failure> VariantSwitch::loadTable()
{
    // Once loaded, the table is reused, so repeated toggles read the files once.
    if (m_table)
        return std::nullopt;
    // The table is the program's own data; edits may come with the collection.
    Result<VariantTable> table = VariantTable::load(InstallationFolder(), ProgramFolder());
    // On failure m_table stays empty, so a later toggle tries the load again.
    if (!table)
        return table.failure();
    m_table = std::move(table).value();
    return std::nullopt;
}

void VariantSwitch::toggle()
{
    // Only switching on needs the table. If the load fails, the method returns before m_on, the
    // setting or the badge change.
    if (!m_on) {
        if (const std::optional<Failure> failed = loadTable()) {
            MessageBox::showFailure(*failed);
            return;
        }
    }
    m_on = !m_on;
    keep(m_on);
    show();
}

void VariantSwitch::show()
{
    m_badge->setVisible(m_on);
}

QueryPlan VariantSwitch::plan(const QString &trimmedText) const
{
    // Which table, if any, comes from markingTable(); without one the query ignores variants.
    if (const VariantTable *table = markingTable())
        return buildVariantQuery(trimmedText, *table);
    return buildQuery(trimmedText);
}
