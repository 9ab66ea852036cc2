#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kesto::cards {

// The records of one kind of card rule: every record ever read, named or not,
// and the latest of each name. A record replaced under its name stays in
// `records`, so that whatever still points at it never dangles; all of them
// go together when the tables are cleared at shutdown.
template <class Record>
struct CardTable {
    std::vector<std::unique_ptr<Record>> records;
    std::map<std::string, Record*> byName;

    Record* add(std::unique_ptr<Record> record)
    {
        records.push_back(std::move(record));
        return records.back().get();
    }
    Record* enter(const std::string& name, std::unique_ptr<Record> record)
    {
        Record* entered = add(std::move(record));
        byName[name] = entered;
        return entered;
    }
    Record* find(const std::string& name) const
    {
        auto found = byName.find(name);
        return found == byName.end() ? nullptr : found->second;
    }
    void clear()
    {
        byName.clear();
        records.clear();
    }
};

template <class Record>
CardTable<Record>& cardTable()
{
    static CardTable<Record> table;
    return table;
}

// Deletes every effect, trigger, condition, attribute, token and deck and
// empties their tables.
void clearCardTables();

} // namespace kesto::cards
