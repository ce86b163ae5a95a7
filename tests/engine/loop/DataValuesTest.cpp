// The data helpers' one meaning of "absent": a member that is missing or written as null gives
// every helper its default, without a log line, and Child gives null for it, so a section the
// designer left out is never taken for an empty one. A value of the wrong kind still fails.
#include "EngineFixture.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Json.h"

namespace d = engine::data;

namespace {

class DataValuesTest : public EngineTest {};

TEST_F(DataValuesTest, AMissingOrNullMemberIsAbsentForEveryHelper) {
  const auto doc = engine::ParseJson(
      R"({"present": {"pos": [1, 2, 3], "n": 4}, "nothing": null, "list": [5, 6]})");
  ASSERT_TRUE(doc);
  engine::Log::ClearCaptured();
  for (const char* key : {"missing", "nothing"}) {
    SCOPED_TRACE(key);
    const engine::Json& c = d::Child(*doc, key);
    EXPECT_TRUE(c.is_null());
    EXPECT_FALSE(c.is_object());
    EXPECT_FALSE(d::Has(*doc, key));
    EXPECT_EQ(d::Int(*doc, key, 7), 7);
    EXPECT_FLOAT_EQ(d::Float(*doc, key, 1.5f), 1.5f);
    EXPECT_TRUE(d::Bool(*doc, key, true));
    EXPECT_EQ(d::Str(*doc, key, "x"), "x");
    EXPECT_TRUE(d::Strings(*doc, key).empty());
    EXPECT_EQ(d::V3(c, {9, 8, 7}).x, 9);
    EXPECT_EQ(d::V3(*doc, key, {9, 8, 7}).y, 8);
    // A section of an absent section is absent too.
    EXPECT_TRUE(d::Child(c, "pos").is_null());
    EXPECT_EQ(d::Int(c, "n", 3), 3);
  }
  EXPECT_FALSE(engine::Log::Contains("Data file fault"));

  const engine::Json& present = d::Child(*doc, "present");
  EXPECT_TRUE(present.is_object());
  EXPECT_TRUE(d::Has(*doc, "present"));
  EXPECT_EQ(d::V3(d::Child(present, "pos"), {}).z, 3);
  EXPECT_EQ(d::Int(present, "n", 0), 4);
  EXPECT_TRUE(d::Child(*doc, "list").is_array());

  // Present with the wrong kind: reported.
  EXPECT_EQ(d::Int(*doc, "present", 11), 11);
  EXPECT_TRUE(engine::Log::Contains("must be a number"));
}

}  // namespace
