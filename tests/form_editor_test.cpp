// The form field editor on the in-memory screen, driven by scripted keys
// and mouse readings: the editing keys, overwrite and insert, capitals,
// numeric fields with their range check, moving between fields, the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/test_platform.h"
#include "platform/terminal/keyboard.h"
#include "platform/text/text.h"
#include "screen/form_editor.h"
#include "screen/primitives.h"
#include "screen/windows.h"

namespace {

// One scripted input: typed characters, or an extended key.
struct Input {
  // May hold several characters, which are queued one after another: "ab1" is three key presses.
  std::string typed;
  // Zero marks the input as typed text. Any other value makes Queue send this code and ignore the
  // text.
  int extended = 0;
};

Input Typed(std::string text) { return {std::move(text), 0}; }
Input Key(int code) { return {"", code}; }

constexpr int left = keyLeft, right = keyRight, home = keyHome, up = keyUp, end = keyEnd, down = keyDown,
              pageUp = keyPageUp, ins = keyInsert, del = keyDelete, ctrlLeft = keyCtrlLeft, ctrlRight = keyCtrlRight,
              f1 = keyF1;
const Input enter = Typed("\r");
const Input backspace = Typed("\b");
const Input escape = Typed("\x1b");

// Every character below 32 that is no editing key (Backspace 8, Enter 13,
// Ctrl+S 19, Esc 27).
std::string ControlCharacters() {
  // Starts at 1, so the null character is not among them. Of the 31 codes from 1 to 31 four are
  // left out, which leaves the 27 beeps expected where TextFieldKeys types the whole string in
  // insert mode.
  std::string characters;
  for (char character = 1; character < 32; ++character) {
    if (character != 8 && character != 13 && character != 19 && character != 27) characters += character;
  }
  return characters;
}
const std::string controlCharacters = ControlCharacters();

// Puts the whole script into the test platform's input before the editor runs. The order of the
// script is the order in which the editor reads it.
void Queue(const std::vector<Input>& script) {
  for (const Input& input : script) {
    if (input.extended != 0) {
      TestQueueExtendedKey(input.extended);
    } else {
      TestQueueKeys(input.typed);
    }
  }
}

// Fields on row 1 at column 18: text as typed, text in capitals, numbers.
FieldLayout Text(int width) { return {.type = 'S', .row = 1, .column = 18, .width = width}; }
FieldLayout Capitals(int width) { return {.type = 'S', .row = 1, .column = 18, .width = width, .upperCase = true}; }
// Sets no range of its own. The cases about numbers too big or too small therefore rest on limits
// that come from the layout's defaults or from the editor, and change if those do.
FieldLayout Number(int width, int decimals = 0) {
  return {.type = 'N', .row = 1, .column = 18, .width = width, .decimals = decimals};
}

// Counts the tones of 880 hertz, the pitch that LeftJustifyAndBeep pins for Beep. Tones add up
// until the platform is reset, so a table of cases needs a SetUp before each case.
int BeepCount() {
  int beeps = 0;
  for (int hertz : TestTones()) beeps += hertz == 880;
  return beeps;
}

class FormEditor : public ::testing::Test {
 protected:
  // Also called by hand inside the table loops, so it must leave the same state however often it
  // runs. The platform is reset first because ToolkitInit then starts from a fresh one.
  void SetUp() override {
    TestResetPlatform();
    ToolkitInit();
    // The toolkit state is global and outlives a test. An insert mode left on would turn the
    // overwrite cases that follow into insertions.
    toolkit.insertMode = false;
  }

  // Edits `value` in the field (row 1 of the whole screen) with the script;
  // gives the value and sets fieldEnd.
  std::string Edit(const FieldLayout& field, std::string value, const std::vector<Input>& script) {
    Queue(script);
    // The editor changes the local copy of the value, which is then returned. 0x5F is the
    // attribute while the field is being edited, 0x1B the one it is left in.
    fieldEnd = EditField(field, value, 0x5F, 0x1B);
    // Input left over means that an earlier key ended the field, so the returned value would not
    // be the result of the full script.
    EXPECT_EQ(TestInputsLeft(), 0u) << "the field ended before the script did";
    return value;
  }

  // One field edited from a value by a script: what it gives back, what the
  // field shows afterwards (with nothing written after it) and the beeps.
  struct FieldCase {
    const char* what;
    FieldLayout field;
    std::string value;
    std::vector<Input> script;
    std::string expected;
    // What the field's cells hold at the end, given at the full width of the field. It differs
    // from the expected value when that is longer than the field, or when a zero is held as an
    // empty string but shown as 0.
    std::string shown;
    int beeps;
  };

  // Runs each case on a fresh platform and compares the returned value, the screen and the number
  // of beeps.
  void RunFieldCases(const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
      SCOPED_TRACE(c.what);
      SetUp();
      // Fills the row with dots so that a character written outside the field can be told from a
      // blank.
      WriteAt(1, 1, RepeatChar(80, '.'), 0x07);
      EXPECT_EQ(Edit(c.field, c.value, c.script), c.expected);
      // Column 18 is index 17 of the row string. One more cell than the field is read, and it must
      // still be a dot: for a field of width 1 showing 5, the two cells read "5.".
      EXPECT_EQ(TestScreenRow(1).substr(17, c.shown.size() + 1), c.shown + ".");
      EXPECT_EQ(BeepCount(), c.beeps);
    }
  }

  // Used by the Form tests, where it is handed to EditForm and overwritten with what comes back.
  // The fields edited singly report through fieldEnd instead.
  std::int16_t exitKey = -1;
  FieldEnd fieldEnd;
};

// How a field was left, for comparing.
std::pair<FieldExit, int> Left(const FieldEnd& end) { return {end.how, end.key}; }

// The keys of a text field, each case a field of its own.
TEST_F(FormEditor, TextFieldKeys) {
  struct Case {
    const char* what;
    FieldLayout field;
    std::string value;
    std::vector<Input> script;
    std::string expected;
    int beeps;
  };
  // In overwrite mode a character accepted at the start clears the old text, so x on ABC gives x
  // alone. After Right it replaces one letter, giving AxC, and insert mode keeps the old text. A
  // refused Left or a refused character does not use up the clearing. In a field of 3, four Rights
  // reach position 3 and beep once; Left then goes to 2 and x gives ABx. The literal after \x1A is
  // split because the b would otherwise be read as another hexadecimal digit.
  const std::vector<Case> cases = {
      {"typing at the start replaces the old text", Text(10), "ABC", {Typed("x"), enter}, "x         ", 0},
      {"typing at position 1 replaces one letter", Text(10), "ABC", {Key(right), Typed("x"), enter}, "AxC       ", 0},
      {"insert at position 1 of a full field drops the last",
       Text(3),
       "ABC",
       {Key(right), Key(ins), Typed("x"), enter},
       "AxB",
       0},
      {"insert at the start keeps the old text", Text(3), "ABC", {Key(ins), Typed("x"), enter}, "xAB", 0},
      {"leading blanks are dropped, the value comes back padded", Text(10), "   AB", {enter}, "AB        ", 0},
      {"Left before the start beeps", Text(10), "AB", {Key(left), Typed("x"), enter}, "x         ", 1},
      {"Right past the end beeps and stays at the end",
       Text(3),
       "ABC",
       {Key(right), Key(right), Key(right), Key(right), Key(left), Typed("x"), enter},
       "ABx",
       1},
      {"Ctrl+Left goes to the start, beeping only there",
       Text(10),
       "ABC",
       {Key(right), Key(right), Key(ctrlLeft), Key(ctrlLeft), Key(right), Typed("x"), enter},
       "AxC       ",
       1},
      {"Ctrl+Right goes after the last character",
       Text(10),
       "AB",
       {Key(ctrlRight), Typed("c"), enter},
       "ABc       ",
       0},
      {"Ctrl+Right skips the blanks a value was padded with",
       Text(10),
       "AB        ",
       {Key(ctrlRight), Typed("c"), enter},
       "ABc       ",
       0},
      {"blanks inside a value stay blanks", Text(10), "A B ", {Key(ctrlRight), Typed("c"), enter}, "A Bc      ", 0},
      {"Ctrl+Right in an empty field stays at the start",
       Text(10),
       "",
       {Key(ctrlRight), Key(left), Typed("x"), enter},
       "x         ",
       1},
      {"Del at the start removes the first character", Text(10), "ABC", {Key(del), enter}, "BC        ", 0},
      {"Del after the last position changes nothing", Text(3), "ABC", {Key(ctrlRight), Key(del), enter}, "ABC", 0},
      {"Backspace removes the character before the cursor",
       Text(10),
       "ABC",
       {Key(right), Key(right), backspace, Typed("x"), enter},
       "Ax        ",
       0},
      {"Backspace at the start beeps", Text(10), "ABC", {backspace, enter}, "ABC       ", 1},
      {"a character typed after the last position is lost", Text(3), "", {Typed("wxyz"), enter}, "wxy", 1},
      {"C fields take capitals", Capitals(10), "", {Typed("ab1"), enter}, "AB1       ", 0},
      {"G fields keep the case", Text(10), "", {Typed("ab"), enter}, "ab        ", 0},
      {"code page 437 letters are kept as typed", Capitals(10), "", {Typed("\x82"), enter}, "\x82         ", 0},
      {"a control character is refused with a beep",
       Capitals(10),
       "",
       {Typed("a\x1A"
              "b\tc"),
        enter},
       "ABC       ",
       2},
      {"a refused control character at the start keeps the old text",
       Text(10),
       "ABC",
       {Typed("\x1A"), enter},
       "ABC       ",
       1},
      {"no control character goes in, in insert mode either",
       Text(10),
       "AB",
       {Key(ins), Typed(controlCharacters), enter},
       "AB        ",
       27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    EXPECT_EQ(Edit(c.field, c.value, c.script), c.expected);
    EXPECT_EQ(fieldEnd.how, FieldExit::enter);
    EXPECT_EQ(BeepCount(), c.beeps);
    // Checked for all cases, also those that pressed Ins or used a field in capitals: neither
    // setting may leak into the next field.
    EXPECT_FALSE(toolkit.insertMode);
    EXPECT_FALSE(toolkit.upperCaseInput);
  }
}

// A value longer than its field: shown cut, and back whole unless typing,
// Del or Backspace changed the field's text.
TEST_F(FormEditor, LongValues) {
  const std::string longValue = "ABCDEFGHIJKLMNO";  // 15 characters in fields of 10
  // The long value comes back whole as long as the text in the field is unchanged, even after keys
  // were pressed. In the third case Backspace beeps at the start, Ctrl+Right goes to position 10,
  // Del does nothing there, and Right and x each beep, hence 3. Once the text is changed, the part
  // that was cut off is gone: x at position 1 gives AxCDEFGHIJ. The untouched -5 shows as a lone
  // minus yet is returned as it was, while a lone minus that was typed would become zero.
  RunFieldCases({
      {"Enter keeps it whole", Text(10), longValue, {enter}, longValue, "ABCDEFGHIJ", 0},
      {"moving keys and Ins keep it whole",
       Text(10),
       longValue,
       {Key(right), Key(right), Key(left), Key(ctrlRight), Key(ctrlLeft), Key(ins), Key(ins), Key(f1)},
       longValue,
       "ABCDEFGHIJ",
       0},
      {"keys that change nothing keep it whole",
       Text(10),
       longValue,
       {backspace, Key(ctrlRight), Key(del), Key(right), Typed("x"), enter},
       longValue,
       "ABCDEFGHIJ",
       3},
      {"typing keeps what the field showed",
       Text(10),
       longValue,
       {Key(right), Typed("x"), enter},
       "AxCDEFGHIJ",
       "AxCDEFGHIJ",
       0},
      {"typing at the start replaces it", Text(10), longValue, {Typed("x"), enter}, "x         ", "x         ", 0},
      {"Del", Text(10), longValue, {Key(del), enter}, "BCDEFGHIJ ", "BCDEFGHIJ ", 0},
      {"Backspace", Text(10), longValue, {Key(ctrlRight), backspace, enter}, "ABCDEFGHI ", "ABCDEFGHI ", 0},
      {"a value as wide as its field as before", Text(10), "ABCDEFGHIJ", {enter}, "ABCDEFGHIJ", "ABCDEFGHIJ", 0},
      {"trailing blanks count", Text(10), "ABC         ", {enter}, "ABC         ", "ABC       ", 0},
      {"a number too long for its field is kept, not checked", Number(1), "-5", {enter}, "-5", "-", 0},
      {"a refused character changes nothing", Number(1), "12", {Typed("a"), enter}, "12", "1", 1},
      {"a number typed over it is taken", Number(1), "12", {Typed("3"), enter}, "3", "3", 0},
  });
}

// Esc does not undo: the typed x is returned just as with Enter. Home does not move within the
// field but leaves it as an other key, which lets a form use it to change fields.
TEST_F(FormEditor, KeysThatEndAField) {
  EXPECT_EQ(Edit(Text(10), "AB", {Typed("x"), escape}), "x         ");
  EXPECT_EQ(fieldEnd.how, FieldExit::escape);
  EXPECT_EQ(Edit(Text(10), "AB", {Typed("x"), enter}), "x         ");
  EXPECT_EQ(fieldEnd.how, FieldExit::enter);
  EXPECT_EQ(Edit(Text(10), "AB", {Key(f1)}), "AB        ");
  // For an other key the extended code travels with the exit, so the caller can tell F1 from Page
  // Up.
  EXPECT_EQ(Left(fieldEnd), std::make_pair(FieldExit::otherKey, f1));
  EXPECT_EQ(Edit(Text(10), "AB", {Key(pageUp)}), "AB        ");
  EXPECT_EQ(Left(fieldEnd), std::make_pair(FieldExit::otherKey, pageUp));
  EXPECT_EQ(Edit(Text(10), "AB", {Key(home)}), "AB        ");
  EXPECT_EQ(Left(fieldEnd), std::make_pair(FieldExit::otherKey, home));
}

TEST_F(FormEditor, FieldShowsInEditColoursThenNormal) {
  WriteAt(1, 1, RepeatChar(80, '.'), 0x07);
  Queue({Key(left), enter});  // the beep's pause shows the screen while editing
  std::string value = "AB";
  EditField(Text(5), value, 0x5F, 0x1B);
  // Pause 0 is that of the beep caused by Left at the start. The seven cells are columns 17 to 23:
  // a dot, the five cells of the field and a dot. Unused cells hold the filler \xFF during
  // editing.
  EXPECT_EQ(TestScreenRowAtPause(0, 1).substr(16, 7), ".AB\xFF\xFF\xFF.");
  // Columns 18 and 22 are the first and last cells of the field, and 23 is the neighbour that must
  // keep its own colour.
  EXPECT_EQ(TestAttributeAtPause(0, 1, 18), 0x5F);
  EXPECT_EQ(TestAttributeAtPause(0, 1, 22), 0x5F);
  EXPECT_EQ(TestAttributeAtPause(0, 1, 23), 0x07);
  // The fillers have become ordinary blanks once the field is left.
  EXPECT_EQ(TestScreenRow(1).substr(16, 7), ".AB   .");
  EXPECT_EQ(TestAttributeAt(1, 18), 0x1B);
  EXPECT_EQ(CurrentTextAttribute(), 0x07);  // the attribute found at entry is made current again
}

// The x is inserted before AB, which shows that Ins took effect. Leaving the field must then
// switch off both the mode and the cursor shape that goes with it.
TEST_F(FormEditor, InsertModeEndsWithTheField) {
  EXPECT_EQ(Edit(Text(5), "AB", {Key(ins), Typed("x"), enter}), "xAB  ");
  EXPECT_FALSE(toolkit.insertMode) << "the next field starts in overwrite mode";
  EXPECT_EQ(TestCursorShape(), 0x0607);
}

// Mode and cursor shape must change together: 0x0407 while inserting, 0x0607 while overwriting.
// The second call has to bring back both.
TEST_F(FormEditor, InsKeyTogglesTheHalfBlockCursor) {
  ToggleInsert();
  EXPECT_TRUE(toolkit.insertMode);
  EXPECT_EQ(TestCursorShape(), 0x0407);
  ToggleInsert();
  EXPECT_FALSE(toolkit.insertMode);
  EXPECT_EQ(TestCursorShape(), 0x0607);
}

// Numeric fields: what they take, the range check and the formatting.
TEST_F(FormEditor, NumericFields) {
  // Text that is no number counts as zero, and zero is stored as an empty string and passes
  // without a beep. Other numbers are checked as typed, before rounding: 0.011 is taken although
  // it is formatted as 0.01, while 0.01 itself is refused. After a refusal the cursor is at the
  // start, so the 2 typed after 150 replaces it and gives 2.00 in a width of 5. In the last case
  // 1, Right and 2 leave a gap at position 1, and the text is cut there to 1.
  RunFieldCases({
      {"a digit is taken", Number(1), "", {Typed("5"), enter}, "5", "5", 0},
      {"zero is held as empty, shown as 0", Number(1), "3", {Typed("0"), enter}, "", "0", 0},
      {"an empty field is zero", Number(1), "", {enter}, "", "0", 0},
      {"a lone minus is no number: zero", Number(1), "", {Typed("-"), enter}, "", "0", 0},
      {"a letter is refused with a beep", Number(1), "", {Typed("a"), Typed("4"), enter}, "4", "4", 1},
      {"a stored value starts the field", Number(1), "7", {enter}, "7", "7", 0},
      {"decimals are formatted", Number(5, 2), "", {Typed("12.5"), enter}, "12.50", "12.50", 0},
      {"a number is right-aligned in its width", Number(5, 2), "", {Typed("1"), enter}, " 1.00", " 1.00", 0},
      {"too big: refused, then edited again from the start",
       Number(5, 2),
       "",
       {Typed("150"), enter, Typed("2"), enter},
       " 2.00",
       " 2.00",
       1},
      {"too small: refused", Number(5, 2), "", {Typed("0.005"), enter, Typed("5"), enter}, " 5.00", " 5.00", 1},
      {"exactly the lower bound: refused",
       Number(5, 2),
       "",
       {Typed("0.01"), enter, Typed("5"), enter},
       " 5.00",
       " 5.00",
       1},
      {"just above the lower bound: taken", Number(5, 2), "", {Typed("0.011"), enter}, " 0.01", " 0.01", 0},
      {"negative: refused", Number(5, 2), "", {Typed("-3"), enter, Typed("3"), enter}, " 3.00", " 3.00", 1},
      {"a slash inside is no number: zero", Number(5, 2), "", {Typed("1/2"), enter}, "", " 0.00", 0},
      {"the text is cut at its first blank",
       Number(3),
       "",
       {Typed("1"), Key(right), Typed("2"), enter},
       "  1",
       "  1",
       0},
  });
}

// F1 on the refused 150 does not end the field. The 1 typed next replaces the old text, and the
// exit reported is that of the Esc which follows the accepted number. Esc formats the number just
// as Enter does.
TEST_F(FormEditor, RefusedNumberKeepsTheKeyThatEndedIt) {
  EXPECT_EQ(Edit(Number(5, 2), "", {Typed("150"), Key(f1), Typed("1"), escape}), " 1.00");
  EXPECT_EQ(fieldEnd.how, FieldExit::escape);
}

// The form: shown in full, then edited field after field.
class Form : public FormEditor {
 protected:
  // Three fields on rows of their own: capitals, a number and plain text. Their number must agree
  // with the count of 3 passed in Run.
  std::vector<FieldLayout> fields = {
      {.type = 'S', .row = 1, .column = 18, .width = 10, .upperCase = true},
      {.type = 'N', .row = 2, .column = 18, .width = 1},
      {.type = 'S', .row = 3, .column = 18, .width = 10},
  };
  // Matched to the fields by index. The empty string in the middle is the stored form of zero.
  std::vector<std::string> values = {"one", "", "three"};
  // Counts from 1, unlike the indexes of fields and values: field 1 has its value in values[0].
  std::int16_t currentField = 1;

  // Hands the current place to EditForm and stores the one it gives back, so a second call would
  // go on where the first ended. It does not check for leftover input; tests that care do so
  // themselves.
  void Run(const std::vector<Input>& script, bool editMode = true) {
    Queue(script);
    FormPlace place = EditForm(fields, values, 3, {currentField, exitKey}, editMode, 0x5F, 0x1B);
    currentField = place.field;
    exitKey = place.exitKey;
  }
};

// Field 2 and key 42 are values unlike the defaults, so that a changed place would be noticed. The
// cut affects the screen alone, and the long value stays whole.
TEST_F(Form, ShowOnlyWritesEveryFieldAndChangesNothing) {
  exitKey = 42;
  currentField = 2;
  values[0] = "a value longer than its field";
  WriteAt(1, 1, RepeatChar(80, '.'), 0x07);
  Run({}, false);
  EXPECT_EQ(TestScreenRow(1).substr(16, 14), ".a value lo...") << "cut to the field's width";
  // The numeric field shows 0 although its stored value is empty.
  EXPECT_EQ(TestScreenRow(2).substr(17, 2), "0 ");
  EXPECT_EQ(values[0], "a value longer than its field");
  EXPECT_EQ(TestScreenRow(3).substr(17, 6), "three ");
  EXPECT_EQ(TestAttributeAt(3, 18), 0x1B);
  EXPECT_EQ(exitKey, 42);
  EXPECT_EQ(currentField, 2);
  // Showing the form leaves its normal attribute current, whereas EditField brings back the one it
  // found.
  EXPECT_EQ(CurrentTextAttribute(), 0x1B);
}

TEST_F(Form, MovingBetweenFields) {
  struct Case {
    const char* what;
    std::int16_t startField;
    std::vector<Input> script;
    std::int16_t endField;
    std::int16_t endKey;
  };
  // The closing F1 ends the form and so reveals which field was reached: Enter on field 3 followed
  // by F1 reports field 1. Esc must report key 0 even though the case before it left the code of
  // F1 in exitKey.
  const std::vector<Case> cases = {
      {"Enter on the last field goes on with the first", 3, {enter, Key(f1)}, 1, f1},
      {"Down moves on", 1, {Key(down), Key(f1)}, 2, f1},
      {"Up on the first field goes to the last", 1, {Key(up), Key(f1)}, 3, f1},
      {"Home goes to the first", 3, {Key(home), Key(f1)}, 1, f1},
      {"End goes to the last", 1, {Key(end), Key(f1)}, 3, f1},
      {"Esc ends the form", 2, {escape}, 2, 0},
      {"PgUp ends the form", 1, {enter, Key(pageUp)}, 2, pageUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Resets the platform but not the members of the form. The values carry over from case to
    // case, and so does exitKey; the start field is set anew.
    SetUp();
    currentField = c.startField;
    Run(c.script);
    EXPECT_EQ(currentField, c.endField);
    EXPECT_EQ(exitKey, c.endKey);
    EXPECT_EQ(TestInputsLeft(), 0u);
  }
}

// The setting for capitals belongs to field 1 and must not reach field 3, where cd stays small. F1
// ends the whole form, yet the text of the field it was pressed in is stored too.
TEST_F(Form, EditedValuesAreStoredAndCaseFollowsEachField) {
  Run({Typed("ab"), enter, Typed("4"), enter, Typed("cd"), Key(f1)});
  EXPECT_EQ(values[0], "AB        ");
  EXPECT_EQ(values[1], "4");
  EXPECT_EQ(values[2], "cd        ");
  EXPECT_EQ(currentField, 3);
  EXPECT_EQ(exitKey, f1);
}

// Field 4 lies past the count of 3, so no field is edited and the typed x stays in the queue. The
// value is still "one" without padding, which shows that it did not go through the field editor.
TEST_F(Form, CurrentFieldPastTheCountOnlyShows) {
  currentField = 4;
  exitKey = 7;
  Run({Typed("x")});
  EXPECT_EQ(TestInputsLeft(), 1u);
  EXPECT_EQ(exitKey, 7);
  EXPECT_EQ(values[0], "one");
}

// The mouse as four arrow keys, Enter and Esc.
TEST_F(FormEditor, MouseReadings) {
  struct Case {
    const char* what;
    int columns, rows, buttons;
    char character;
    int extendedCode;
    bool clickPause;
  };
  // A move counts from two rows or nine columns on, and rows win over columns: 9 columns with 3
  // rows is Down. Where k is expected, the mouse reading gave nothing and the key queued behind it
  // was returned. In the last case one reading fills both parts of the result, character 13 and
  // the code of Down.
  const std::vector<Case> cases = {
      {"two rows down is Down", 0, 2, 0, 0, down, false},
      {"one row down is nothing", 0, 1, 0, 'k', 0, false},
      {"two rows up is Up", 0, -2, 0, 0, up, false},
      {"nine columns right is Right", 9, 0, 0, 0, right, false},
      {"eight columns right is nothing", 8, 0, 0, 'k', 0, false},
      {"nine columns left is Left", -9, 0, 0, 0, left, false},
      {"rows before columns", 9, 3, 0, 0, down, false},
      {"the left button is Enter", 0, 0, 1, 13, 0, true},
      {"the right button is Esc", 0, 0, 2, 27, 0, true},
      {"both buttons are nothing", 0, 0, 3, 'k', 0, false},
      {"a button with a move: both come, the button counts first", 0, 2, 1, 13, down, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestResetPlatform();
    // Set between the reset, which would undo it, and ToolkitInit, which then starts with a mouse
    // present.
    TestSetMouseInstalled(true, 2);
    ToolkitInit();
    TestQueueMouse(c.columns, c.rows, c.buttons);
    // Gives GetFormKey something to return when the mouse reading counts as nothing.
    TestQueueKeys("k");
    FormKey key = GetFormKey();
    EXPECT_EQ(key.character, c.character);
    EXPECT_EQ(key.extendedCode, c.extendedCode);
    // At 8 pixels to a cell, 40 cells are 320 pixels across and 13 cells are 104 down.
    EXPECT_EQ(TestMousePixelX(), 320);  // centred on cell 40, 13 at every call
    EXPECT_EQ(TestMousePixelY(), 104);
    // A pause of 300 is expected after a button that counts. Moves and both buttons together must
    // not pause.
    EXPECT_EQ(TestPauses(), c.clickPause ? std::vector<int>{300} : std::vector<int>{});
  }
}

TEST_F(FormEditor, MouseDrivesAField) {
  TestSetMouseInstalled(true, 2);
  // SetUp has already run this without the mouse, so it is run again now that one is installed.
  ToolkitInit();
  TestQueueMouse(9, 0, 0);  // Right
  TestQueueKeys("x");
  TestQueueMouse(0, 0, 2);  // right button: Esc
  std::string value = "ABC";
  // Right moves to position 1, x replaces the B, and the right button leaves the field as Esc
  // does. The changed text is kept and padded to the width of 5.
  EXPECT_EQ(EditField(Text(5), value, 0x5F, 0x1B).how, FieldExit::escape);
  EXPECT_EQ(value, "AxC  ");
}

TEST_F(FormEditor, NumberConversions) {
  struct Case {
    std::string text;
    bool valid;
    double value;
  };
  // Leading blanks and a plus sign are accepted, but the whole text must be a number: a trailing
  // blank, a lone exponent letter or a slash makes it invalid. 1e999 is well formed but too large
  // for a double, and is refused as well.
  const std::vector<Case> cases = {
      {"12.5", true, 12.5}, {"  7", true, 7}, {"+3", true, 3},  {"-0.25", true, -0.25}, {"1e2", true, 100},
      {".5", true, 0.5},    {"5.", true, 5},  {"", false, 0},   {"-", false, 0},        {"1 ", false, 0},
      {"1/2", false, 0},    {"1-", false, 0}, {"1e", false, 0}, {"$10", false, 0},      {"1e999", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts at -1, a value found in no case, so the comparison shows that a failed conversion
    // sets the result to 0 and does not leave it alone.
    double value = -1;
    EXPECT_EQ(TextToReal(c.text, value), c.valid);
    EXPECT_EQ(value, c.value);
  }
  // The width is a minimum: 1 with two decimals is padded to five characters, while 123 in a width
  // of 1 comes out whole. A caller with a narrow field has to cut the text itself.
  EXPECT_EQ(RealToText(12.5, 5, 2), "12.50");
  EXPECT_EQ(RealToText(5, 1, 0), "5");
  EXPECT_EQ(RealToText(123, 1, 0), "123");
  EXPECT_EQ(RealToText(1, 5, 2), " 1.00");
}

TEST_F(FormEditor, LeftJustifyAndBeep) {
  std::string buffer = "  AB\xFF";
  // The length stays the same. The two leading blanks go, AB moves to the front and the freed
  // places at the end become fillers. A text of blanks alone turns into fillers throughout.
  LeftJustifyField(buffer);
  EXPECT_EQ(buffer, "AB\xFF\xFF\xFF");
  std::string blanks = "   ";
  LeftJustifyField(blanks);
  EXPECT_EQ(blanks, "\xFF\xFF\xFF");
  Beep();
  EXPECT_EQ(TestTones(), std::vector<int>{880});
  EXPECT_EQ(TestPauses(), std::vector<int>{150});
}

}  // namespace
