#pragma once

#include "engine/TermReport.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>

namespace viewer {

// The term summary as a table of term, files and lines: the terms found in no file
// first, each part in the order of the term list. Terms keep their bytes; the table
// shows them decoded, with bytes that are not UTF-8 as stand-ins.
class TermsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Term, Files, Lines };

    explicit TermsModel(QObject* parent = nullptr);

    void setReport(engine::TermReport report);
    void clear();
    // Whether the summary counts line records (the search recorded found text).
    bool hasLines() const { return m_report.withLines(); }
    const engine::TermReport& report() const { return m_report; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The report of the rows `rows`, in that order (for its text).
    engine::TermReport reportOf(const QList<int>& rows) const;

private:
    const engine::TermReport::Row& rowAt(int row) const { return m_report.rows()[size_t(m_order[size_t(row)])]; }

    engine::TermReport m_report;
    std::vector<int> m_order; // report rows in the order shown
};

} // namespace viewer
