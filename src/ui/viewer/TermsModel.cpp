/*
 * Presents a term report as a table without reordering the report itself. setReport stores the
 * report and builds m_order, a permutation that puts terms with no files first; rowAt sends each
 * shown row through it. data and reportOf both go through rowAt, so what is displayed and what is
 * extracted agree on row numbers.
 */
#include "TermsModel.h"

#include "app/LosslessText.h"

#include <QApplication>
#include <QFont>
#include <QStyle>

#include <algorithm>
#include <numeric>

namespace viewer {

namespace {

const QString kNotFoundTip = QStringLiteral("Found in no file");

} // namespace

TermsModel::TermsModel(QObject* parent) : QAbstractTableModel(parent) {}

// m_order has to be rebuilt with each new report, since rowAt uses its entries as indexes without
// a check.
void TermsModel::setReport(engine::TermReport report) {
    beginResetModel();
    m_report = std::move(report);
    m_order.resize(m_report.rows().size());
    std::iota(m_order.begin(), m_order.end(), 0);
    // What a long list is usually checked for: which terms occur nowhere.
    std::stable_partition(m_order.begin(), m_order.end(),
                          [this](int i) { return m_report.rows()[size_t(i)].files == 0; });
    endResetModel();
}

// An empty report leaves m_order empty too, so the table has no rows.
void TermsModel::clear() {
    setReport({});
}

int TermsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_order.size());
}

int TermsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant TermsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const engine::TermReport::Row& row = rowAt(index.row());
    const bool notFound = row.files == 0;
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == Term) return DecodeLossless(QByteArrayView(row.term.data(), qsizetype(row.term.size())));
        if (index.column() == Files) return qlonglong(row.files);
        // Without line counts the column remains but its cells are empty, so an uncounted value is
        // not shown as 0.
        if (index.column() == Lines && hasLines()) return qlonglong(row.lines);
        return {};
    case Qt::TextAlignmentRole:
        return index.column() == Term ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole: {
        if (!notFound) return {};
        // Only the weight is set; Qt's item delegate takes family and size from the view's font.
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::DecorationRole:
        // A sign as well as the bold type, drawn by the style in the palette's colours.
        if (notFound && index.column() == Term)
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return {};
    case Qt::ToolTipRole: return notFound ? kNotFoundTip : QVariant();
    default: return {};
    }
}

QVariant TermsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Other roles and the vertical header get Qt's defaults, such as row numbers counted from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Term: return QStringLiteral("Term");
    case Files: return QStringLiteral("Files");
    case Lines: return QStringLiteral("Lines");
    default: return {};
    }
}

// The numbers are rows as shown, not positions in the report. Those out of range are dropped,
// duplicates are kept, and the new report keeps this one's setting for line counts.
engine::TermReport TermsModel::reportOf(const QList<int>& rows) const {
    std::vector<engine::TermReport::Row> picked;
    for (const int r : rows)
        if (r >= 0 && r < rowCount()) picked.push_back(rowAt(r));
    return engine::TermReport(std::move(picked), hasLines());
}

} // namespace viewer
