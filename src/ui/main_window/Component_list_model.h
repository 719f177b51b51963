#pragma once

#include <QAbstractTableModel>

#include <functional>
#include <vector>

class Rebound_Project;

// The component list as a model over the project's components: 序号, 构件名称 and 日期, with the
// tick in the first column. Rows follow the project through the calls below, each of which
// touches only the rows it names; only Reset goes over the whole list. The model keeps its own
// row count, so what it shows changes only between the begin and end of each change.
class Component_List_Model : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit Component_List_Model(Rebound_Project& project, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A tick asked for (the user's click, a test) goes to `Tick_Hook`, which stores it; the row
    // shows the component's tick as it then is.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    std::function<void(int row, bool checked)> Tick_Hook;

    // The whole project again (a new or opened project).
    void Reset();
    // Components appended to the project since the model last looked.
    void Rows_Appended();
    // `mutate` removes components [first, first + count) from the project, or inserts `count`
    // components at `first`.
    void Remove_Rows(int first, int count, const std::function<void()>& mutate);
    void Insert_Rows(int first, int count, const std::function<void()>& mutate);
    // The component at `row` changed (its name, date or tick, or it was put back by undo).
    void Row_Changed(int row);

    // The ticked components, kept as rows change rather than counted each time.
    int Checked_Number() const { return Checked; }
    // True while rows are removed, inserted or reset: the view's current row moves by itself then.
    bool Changing() const { return Changing_; }

private:
    bool Checked_At(int row) const;

    Rebound_Project& Project;
    int Rows = 0;
    std::vector<unsigned char> Ticks; // each row's tick as last seen
    int Checked = 0;
    bool Changing_ = false;
};
