/*
 * Serves the project's components to a view as a flat table. Cell contents are read from the
 * project on demand, while the row count, one tick per row and the sum of those ticks are kept
 * here. Reset, Rows_Appended and Row_Changed are called after the project has changed; Remove_Rows
 * and Insert_Rows run the change themselves, between Qt's begin and end signals. A project changed
 * without one of these calls leaves the kept values behind.
 */
#include "ui/main_window/Component_list_model.h"

#include "model/Rebound_project.h"
#include "prompts/Gbk_qt.h"

namespace {

constexpr int Columns = 3;

} // namespace

Component_List_Model::Component_List_Model(Rebound_Project& project, QObject* parent)
    : QAbstractTableModel(parent), Project(project) {}

int Component_List_Model::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : Rows;
}

int Component_List_Model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QVariant Component_List_Model::data(const QModelIndex& index, int role) const {
    const R_Component* c = index.isValid() ? Project.Get_Component(index.row()) : nullptr;
    // While a change is under way the project can already hold more components than the view has
    // been told of; rows from Rows on read as empty.
    if (!c || index.row() >= Rows)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0)
            return QString::number(index.row() + 1);
        return Qt_From_Gbk(index.column() == 1 ? c->Name.str() : c->Test_Date.str());
    case Qt::CheckStateRole:
        if (index.column() == 0)
            return c->Get_Checked() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() > 0)
            return int(Qt::AlignCenter);
        return {};
    default:
        return {};
    }
}

QVariant Component_List_Model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= Columns)
        return {};
    if (role == Qt::DisplayRole) {
        static const QString captions[Columns] = {QStringLiteral("序号"), QStringLiteral("构件名称"),
                                                  QStringLiteral("日期")};
        return captions[section];
    }
    if (role == Qt::TextAlignmentRole)
        return int(section == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    return {};
}

Qt::ItemFlags Component_List_Model::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

bool Component_List_Model::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0 || index.row() >= Rows ||
        !Project.Get_Component(index.row()))
        return false;
    // Only Qt::Checked counts as a tick; a partial check clears it.
    const bool checked = value.toInt() == Qt::Checked;
    if (Tick_Hook)
        Tick_Hook(index.row(), checked);
    // The hook decides what is stored, so the tick is read back from the component instead of
    // being taken from the value asked for.
    Row_Changed(index.row());
    return true;
}

bool Component_List_Model::Checked_At(int row) const {
    const R_Component* c = Project.Get_Component(row);
    return c && c->Get_Checked();
}

void Component_List_Model::Reset() {
    // Raised before the begin signal and lowered after the end signal, since the view can move its
    // current row during either.
    Changing_ = true;
    beginResetModel();
    Rows = Project.Components_Number();
    Ticks.resize(static_cast<std::size_t>(Rows));
    Checked = 0;
    for (int row = 0; row < Rows; ++row) {
        Ticks[static_cast<std::size_t>(row)] = Checked_At(row);
        Checked += Ticks[static_cast<std::size_t>(row)];
    }
    endResetModel();
    Changing_ = false;
}

void Component_List_Model::Rows_Appended() {
    const int now = Project.Components_Number();
    // Only growth is handled here; a list that shrank needs Remove_Rows or Reset.
    if (now <= Rows)
        return;
    Changing_ = true;
    // Both ends are included: with 5 rows known and 8 components now, rows 5 to 7 are new.
    beginInsertRows({}, Rows, now - 1);
    for (int row = Rows; row < now; ++row) {
        Ticks.push_back(Checked_At(row));
        Checked += Ticks.back();
    }
    Rows = now;
    endInsertRows();
    Changing_ = false;
}

void Component_List_Model::Remove_Rows(int first, int count, const std::function<void()>& mutate) {
    // The range does not fit the rows known here, so no exact signal can be given: the change is
    // still made and the whole list read again.
    if (count <= 0 || first < 0 || first + count > Rows) {
        mutate();
        Reset();
        return;
    }
    Changing_ = true;
    beginRemoveRows({}, first, first + count - 1);
    // The kept ticks are subtracted, not the components' own, so Checked remains the sum of Ticks.
    for (int row = first; row < first + count; ++row)
        Checked -= Ticks[static_cast<std::size_t>(row)];
    Ticks.erase(Ticks.begin() + first, Ticks.begin() + first + count);
    mutate();
    Rows -= count;
    endRemoveRows();
    Changing_ = false;
    // The numbers of the rows below move up.
    if (first < Rows)
        emit dataChanged(index(first, 0), index(Rows - 1, 0), {Qt::DisplayRole});
}

void Component_List_Model::Insert_Rows(int first, int count, const std::function<void()>& mutate) {
    // Unlike a removal, first may equal Rows, which adds at the end.
    if (count <= 0 || first < 0 || first > Rows) {
        mutate();
        Reset();
        return;
    }
    Changing_ = true;
    beginInsertRows({}, first, first + count - 1);
    mutate();
    // Zeros hold the places until the loop reads the real ticks, which is possible only after
    // mutate has put the new components at these positions.
    Ticks.insert(Ticks.begin() + first, static_cast<std::size_t>(count), 0);
    for (int row = first; row < first + count; ++row) {
        Ticks[static_cast<std::size_t>(row)] = Checked_At(row);
        Checked += Ticks[static_cast<std::size_t>(row)];
    }
    Rows += count;
    endInsertRows();
    Changing_ = false;
    // Rows is the new count by now: inserting 2 at row 3 of 10 gives rows 5 to 11 new numbers.
    if (first + count < Rows)
        emit dataChanged(index(first + count, 0), index(Rows - 1, 0), {Qt::DisplayRole});
}

void Component_List_Model::Row_Changed(int row) {
    if (row < 0 || row >= Rows)
        return;
    const unsigned char now = Checked_At(row);
    // The difference is 1, 0 or -1, so a repeated call for an unchanged row leaves the sum alone.
    Checked += int(now) - int(Ticks[static_cast<std::size_t>(row)]);
    Ticks[static_cast<std::size_t>(row)] = now;
    emit dataChanged(index(row, 0), index(row, Columns - 1));
}
