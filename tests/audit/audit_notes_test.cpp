/*
 * Checks the auditor's notes on receipts: a list filled through setAuditNote, written out as
 * tab-separated text and parsed back to an equal list. A note is found by its receipt number and
 * date together. The tests also hold which texts the parser refuses, and on which line, and how
 * the path of the notes comes from that of the book.
 */
#include "audit/audit_notes.h"

#include <gtest/gtest.h>

namespace tilivakka {
namespace {

TEST(AuditNotes, WrittenNotesReadBackAsTheyWere) {
  std::vector<AuditNote> notes;
  // A tab or line break would split the fields and lines of the file, so both are blanks already
  // in the stored note; otherwise the list parsed below could not equal this one.
  setAuditNote(notes, {12, packDate(15, 1, 2026), true, "Kuitti\tliitteenä\nsivulla 2"});
  setAuditNote(notes, {3, packDate(2, 1, 2026), false, "Puuttuu allekirjoitus"});
  setAuditNote(notes, {12, packDate(16, 1, 2026), true, ""});
  const std::string text = auditNotesText(notes);
  EXPECT_EQ(text,
            "Tilivakka-tarkastus 1\n"
            "3\t02.01.2026\t-\tPuuttuu allekirjoitus\n"
            "12\t15.01.2026\tTarkastettu\tKuitti liitteenä sivulla 2\n"
            "12\t16.01.2026\tTarkastettu\t\n");
  int line = 0;
  EXPECT_EQ(parseAuditNotes(text, &line), notes);
  ASSERT_NE(findAuditNote(notes, 12, packDate(16, 1, 2026)), nullptr);
  EXPECT_EQ(findAuditNote(notes, 12, packDate(17, 1, 2026)), nullptr);
}

TEST(AuditNotes, ANoteIsReplacedAndAnEmptyOneDropped) {
  std::vector<AuditNote> notes;
  setAuditNote(notes, {5, packDate(1, 2, 2026), true, "ok"});
  setAuditNote(notes, {5, packDate(1, 2, 2026), false, "katso lasku"});
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_FALSE(notes[0].checked);
  EXPECT_EQ(notes[0].comment, "katso lasku");
  // A note neither checked nor commented is removed; a checked one with an empty comment stays, as
  // in the test above.
  setAuditNote(notes, {5, packDate(1, 2, 2026), false, ""});
  EXPECT_TRUE(notes.empty());
  setAuditNote(notes, {6, packDate(1, 2, 2026), false, std::string(300, 'x')});
  EXPECT_EQ(notes[0].comment.size(), kAuditCommentLength);
}

TEST(AuditNotes, AFileOfAnotherKindIsRefusedWithItsLine) {
  const struct Case {
    const char* text;
    int line;
  } cases[] = {
      {"", 1},
      {"muuta tekstiä\n", 1},
      {"Tilivakka-tarkastus 1\n1\t01.01.2026\tTarkastettu\n", 2},
      {"Tilivakka-tarkastus 1\n\n0\t01.01.2026\t-\tx\n", 3},
      {"Tilivakka-tarkastus 1\nx1\t01.01.2026\t-\tx\n", 2},
      {"Tilivakka-tarkastus 1\n1\t1.1.2026\t-\tx\n", 2},
      {"Tilivakka-tarkastus 1\n1\t01.01.2026\tkyllä\tx\n", 2},
      {"Tilivakka-tarkastus 1\n99999999999\t01.01.2026\t-\tx\n", 2},
  };
  for (const Case& c : cases) {
    int line = 0;
    EXPECT_FALSE(parseAuditNotes(c.text, &line)) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
  }
  int line = 0;
  // A heading alone is a valid, empty list and no refusal.
  EXPECT_EQ(parseAuditNotes("Tilivakka-tarkastus 1\r\n", &line), std::vector<AuditNote>{});
}

TEST(AuditNotes, TheFileIsBesideTheBook) {
  EXPECT_EQ(auditNotesPathOf("/a/kassa.tvk"), "/a/kassa.tarkastus");
  // A dot in a folder's name starts no extension.
  EXPECT_EQ(auditNotesPathOf("/a.b/kassa"), "/a.b/kassa.tarkastus");
  EXPECT_EQ(auditNotesPathOf("kassa.2026.tvk"), "kassa.2026.tarkastus");
}

}  // namespace
}  // namespace tilivakka
