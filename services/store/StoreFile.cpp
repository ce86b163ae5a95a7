/*
 * Turns the store file's JSON text into StoreFileContents and back. Reading carries on past a bad
 * piece: the check that finds it reports to Fault and skips that piece alone, and only text that
 * is not a JSON object ends the read early. Once both lists are in, finished purchases are taken
 * out of pending, and for a damaged file the serial is raised from the tokens that were found.
 */
#include "services/store/StoreFile.h"

#include <algorithm>
#include <charconv>

#include "engine/platform/Json.h"

namespace store {

namespace {

bool IsToken(const engine::Json& j) {
  if (!j.is_string()) return false;
  const auto& s = j.get_ref<const std::string&>();
  return !s.empty() && s.size() <= kMaxTokenLength;
}

// The serial a token of this store was made with ("LS-<serial>-..."), or 0.
long SerialOf(const std::string& token) {
  // "LS-42-17-ab" gives 42, as the parse stops at the next dash. "LS--5-x" parses as -5 and a
  // number too large for long sets `ec`; both give 0, which never raises a serial.
  if (token.rfind("LS-", 0) != 0) return 0;
  long n = 0;
  const char* begin = token.data() + 3;
  const char* end = token.data() + token.size();
  const auto [at, ec] = std::from_chars(begin, end, n);
  return ec == std::errc() && at != begin && n > 0 && n <= kMaxSerial ? n : 0;
}

void Fault(StoreFileContents& c, std::string why) {
  if (!c.damaged) c.why = std::move(why);
  c.damaged = true;
}

void ReadSerial(const engine::Json& v, StoreFileContents& c) {
  // The unsigned test must come first, because is_number_integer holds for unsigned values too;
  // only negative ones get past it to the second branch. A fraction such as 3.5 ends in the last.
  // After each fault the serial stays 0 for ReadStoreFile to rebuild.
  if (v.is_number_unsigned()) {
    const uint64_t n = v.get<uint64_t>();
    if (n > static_cast<uint64_t>(kMaxSerial))
      Fault(c, "\"serial\" is out of range");
    else
      c.serial = static_cast<long>(n);
  } else if (v.is_number_integer()) {
    Fault(c, "\"serial\" is negative");
  } else {
    Fault(c, "\"serial\" holds " + std::string(v.type_name()) + ", not a whole number");
  }
}

// One entry of "pending": a readable token and a known product, not listed before.
void ReadPending(const engine::Json& p, StoreFileContents& c) {
  const engine::Json* token = nullptr;
  const engine::Json* product = nullptr;
  if (p.is_object()) {
    if (auto t = p.find("token"); t != p.end()) token = &*t;
    if (auto q = p.find("product"); q != p.end()) product = &*q;
  }
  const auto known = product && product->is_string()
                         ? ProductFromId(product->get_ref<const std::string&>())
                         : std::nullopt;
  if (!token || !IsToken(*token) || !known) {
    Fault(c, "a pending purchase has no readable token or product");
    return;
  }
  const std::string& t = token->get_ref<const std::string&>();
  const bool twice = std::any_of(c.pending.begin(), c.pending.end(),
                                 [&](const PurchaseResult& r) { return r.token == t; });
  // The first entry wins, so one token cannot be delivered as two purchases.
  if (twice) {
    Fault(c, "a pending purchase is listed twice");
    return;
  }
  c.pending.push_back({*known, Outcome::Confirmed, t, {}});
}

void ReadAcknowledged(const engine::Json& t, StoreFileContents& c) {
  if (!IsToken(t)) {
    Fault(c, "an acknowledged token is not a token");
    return;
  }
  c.acknowledged.push_back(t.get<std::string>());
}

// The member `key` of the file, when there, read as a list entry by entry.
void ReadList(const engine::Json& doc, const char* key, StoreFileContents& c,
              void (*entry)(const engine::Json&, StoreFileContents&)) {
  const auto it = doc.find(key);
  // A missing member is no fault: "{}" reads as a sound, empty store.
  if (it == doc.end()) return;
  if (!it->is_array()) {
    Fault(c, "\"" + std::string(key) + "\" holds " + std::string(it->type_name()) + ", not a list");
    return;
  }
  for (const auto& e : *it) entry(e, c);
}

}  // namespace

StoreFileContents ReadStoreFile(std::string_view bytes) {
  StoreFileContents c;
  std::string error;
  const auto doc = engine::ParseJson(bytes, &error);
  if (!doc) {
    Fault(c, "not JSON (" + error + ")");
    return c;
  }
  if (!doc->is_object()) {
    Fault(c, "it holds " + std::string(doc->type_name()) + ", not an object");
    return c;
  }
  if (const auto it = doc->find("serial"); it != doc->end()) ReadSerial(*it, c);
  ReadList(*doc, "pending", c, ReadPending);
  ReadList(*doc, "acknowledged", c, ReadAcknowledged);

  // A purchase both pending and acknowledged was finished; it is not delivered again.
  std::erase_if(c.pending, [&](const PurchaseResult& p) {
    return std::find(c.acknowledged.begin(), c.acknowledged.end(), p.token) != c.acknowledged.end();
  });

  // New tokens never repeat one the file knows, even when its serial was lost.
  if (c.damaged) {
    // With the serial lost and tokens "LS-7-..." and "LS-12-..." left, this gives 12, so the next
    // purchase gets 13. It never lowers a serial that was read.
    for (const auto& p : c.pending) c.serial = std::max(c.serial, SerialOf(p.token));
    for (const auto& t : c.acknowledged) c.serial = std::max(c.serial, SerialOf(t));
  }
  return c;
}

std::string WriteStoreFile(const StoreFileContents& contents) {
  engine::Json doc = engine::Json::object();
  doc["serial"] = contents.serial;
  engine::Json list = engine::Json::array();
  // The outcome is not written, as the reader restores each entry as Confirmed; only confirmed
  // purchases may be put in this list.
  for (const auto& p : contents.pending)
    list.push_back(engine::Json{{"token", p.token}, {"product", ProductId(p.product)}});
  doc["pending"] = std::move(list);
  doc["acknowledged"] = contents.acknowledged;
  return engine::DumpJson(doc, 1);
}

}  // namespace store
