#pragma once

// JSON form of the save records: one object whose members are the record's fields, named and
// ordered as in its .def list. Integers and floats are JSON numbers (a float by its shortest
// decimal form, so 0.065 stays 0.065), flags true/false, text a string or null, date-times ISO 8601
// round-trip text (a local time carries its UTC offset), arrays JSON arrays.
//
// Reading is tolerant, because the text may come from an old or damaged file or from a cloud copy
// made elsewhere: a missing member keeps the new record's value; a member of the wrong type (a
// null array included) gets the new record's value; an array is brought to its listed length
// (padded with empty entries, extra entries dropped), so no later index runs past an end.

#include "core/GameData.h"
#include "core/LeaderboardList_Script.h"
#include "core/StableGameData.h"
#include "engine/platform/JsonFwd.h"

struct RecordReadReport {
  int missing = 0;  // members absent from the JSON
  int mended = 0;   // members present but of the wrong type or length, or bad array entries
  bool notAnObject = false;  // the JSON was no object at all: the record is a new one
};

template <class Record>
engine::Json RecordToJson(const Record& record);

// The compact text DumpJson(RecordToJson(record)) gives, byte for byte, written straight from the
// fields without building the document (the save writes every record this way).
template <class Record>
std::string RecordToText(const Record& record);
// The same into `out`, which it replaces (a kept buffer keeps its storage).
template <class Record>
void RecordToText(const Record& record, std::string& out);

// Never throws.
template <class Record>
Record RecordFromJson(const engine::Json& json, RecordReadReport* report = nullptr);

extern template engine::Json RecordToJson(const GameData&);
extern template engine::Json RecordToJson(const StableGameData&);
extern template engine::Json RecordToJson(const LeaderboardList_Script&);
extern template std::string RecordToText(const GameData&);
extern template std::string RecordToText(const StableGameData&);
extern template std::string RecordToText(const LeaderboardList_Script&);
extern template void RecordToText(const GameData&, std::string&);
extern template void RecordToText(const StableGameData&, std::string&);
extern template void RecordToText(const LeaderboardList_Script&, std::string&);
extern template GameData RecordFromJson(const engine::Json&, RecordReadReport*);
extern template StableGameData RecordFromJson(const engine::Json&, RecordReadReport*);
extern template LeaderboardList_Script RecordFromJson(const engine::Json&, RecordReadReport*);
