#pragma once

#include "databaselocation.h"
#include "searchrun.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ExtendedMatcher;
class QLabel;
class QLineEdit;
class QWidget;
class SearchCancel;
class TermIndexRegistry;
class VariantTable;

// The extended query switch of the main window: off by default, toggled by
// F6, kept per user for the next start, and shown while on by a small «擴»
// badge beside the query box. While on, a query is read in the extended
// language (NEAR/n, BEFORE/n, "|", "-X", "!"); an empty query still lists
// every record.
class ExtendedSwitch : public QObject {
    Q_OBJECT
public:
    // The settings key under which the state is kept.
    static constexpr auto SettingsKey = "search/extended";

    explicit ExtendedSwitch(QWidget *window);

    bool isOn() const { return m_on; }
    // Off -> on, on -> off; the new state is kept.
    void toggle();
    QLabel *badge() const { return m_badge; }

    // While on, the matcher of the trimmed query text (with variants when
    // given); null while off or for an empty text. A malformed query is
    // shown to the reader, its place selected in queryBox, and *malformed
    // set: nothing is to be searched then.
    std::shared_ptr<const ExtendedMatcher> read(const QString &trimmedText, const VariantTable *variants,
                                                QLineEdit *queryBox, bool *malformed) const;

    // The search of a matcher from read(), to run on a worker.
    static std::function<SearchOutcome(const SearchCancel *)> search(std::shared_ptr<const ExtendedMatcher> matcher,
                                                                      const QString &trimmedText,
                                                                      const DatabaseLocation &location,
                                                                      TermIndexRegistry *index);

private:
    void show();

    QLabel *m_badge = nullptr;
    bool m_on = false;
};
