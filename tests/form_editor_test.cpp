// The form field editor on the in-memory screen, driven by scripted keys
// and mouse readings: the editing keys, overwrite and insert, capitals,
// numeric fields with their range check, moving between fields, the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/test_platform.h"
#include "platform/text.h"
#include "screen/form_editor.h"
#include "screen/primitives.h"
#include "screen/windows.h"

namespace {

// One scripted input: typed characters, or an extended key.
struct Input {
  // Counts only while extended is 0: Queue looks at extended first and then leaves this text
  // unread.
  std::string typed;
  int extended = 0;
};

Input Typed(std::string text) { return {std::move(text), 0}; }
Input Key(int code) { return {"", code}; }

// The scripts' short names for the platform's key codes; fieldEnd.key and exitKey are compared
// with the same values.
constexpr int left = keyLeft, right = keyRight, home = keyHome, up = keyUp, end = keyEnd, down = keyDown,
              pageUp = keyPageUp, ins = keyInsert, del = keyDelete, ctrlLeft = keyCtrlLeft,
              ctrlRight = keyCtrlRight, f1 = keyF1;
const Input enter = Typed("\r");
const Input backspace = Typed("\b");
const Input escape = Typed("\x1b");

// Every character below 32 that is no editing key (Backspace 8, Enter 13,
// Ctrl+S 19, Esc 27).
std::string ControlCharacters() {
  // Gives 27 characters: the 31 codes from 1 to 31 without the four named above. The TextFieldKeys
  // case that types them all expects 27 beeps, so a change to this set changes that number too.
  std::string characters;
  for (char character = 1; character < 32; ++character) {
    if (character != 8 && character != 13 && character != 19 && character != 27) characters += character;
  }
  return characters;
}
const std::string controlCharacters = ControlCharacters();

// Puts the whole script in the input queue before the editor runs, in order, so typed text and
// extended keys reach it as written. A script has to end with a key that ends the field or the
// form.
void Queue(const std::vector<Input>& script) {
  for (const Input& input : script) {
    if (input.extended != 0) {
      TestQueueExtendedKey(input.extended);
    } else {
      TestQueueKeys(input.typed);
    }
  }
}

// Counts the tones of 880 Hz, the pitch that LeftJustifyAndBeep pins down for Beep; other tones
// add 0.
int BeepCount() {
  int beeps = 0;
  for (int hertz : TestTones()) beeps += hertz == 880;
  return beeps;
}

class FormEditor : public ::testing::Test {
 protected:
  // Run by the test framework before each test, and called again by the table tests at the start
  // of each case, so that a case's beeps, screen and queued keys are not mixed with those of the
  // case before.
  void SetUp() override {
    TestResetPlatform();
    ToolkitInit();
    toolkit.insertMode = false;
  }

  // Edits `value` in the field of `fieldSpec` (row 1 of the whole screen) with
  // the script; gives the value and sets fieldEnd.
  std::string Edit(const std::string& fieldSpec, std::string value, const std::vector<Input>& script) {
    // The keys must be queued before EditField is called, since it reads them until one ends the
    // field.
    Queue(script);
    FieldLayout field = ParseFieldSpec(fieldSpec);
    fieldEnd = EditField(field, value, 0x5F, 0x1B);
    // A key left over means the field ended too early. It would also be read by the next Edit of
    // the same test, since the queue is not emptied between two calls.
    EXPECT_EQ(TestInputsLeft(), 0u) << "the field ended before the script did";
    return value;
  }

  // One field edited from a value by a script: what it gives back, what the
  // field shows afterwards (with nothing written after it) and the beeps.
  struct FieldCase {
    const char* what;
    // Read by position: type letter, two digits each for row, column and width, then a mark.
    // "S011810G" is a text field at row 1, column 18, 10 wide; "N0118052" is a number 5 wide with
    // 2 decimals.
    std::string fieldSpec;
    std::string value;
    std::vector<Input> script;
    // The value handed back, which may differ from what is shown: a number field holding zero
    // gives back an empty string and shows "0".
    std::string expected;
    std::string shown;
    // Refused characters, moves past either end and numbers that fail the range check all count
    // here.
    int beeps;
  };

  void RunFieldCases(const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
      SCOPED_TRACE(c.what);
      SetUp();
      // Dots over the whole row make any character written beyond the field visible. This comes
      // after SetUp, which resets the platform.
      WriteAt(1, 1, RepeatChar(80, '.'), 0x07);
      EXPECT_EQ(Edit(c.fieldSpec, c.value, c.script), c.expected);
      // Index 17 is column 18, where the fields of these cases start. One character more than the
      // field is compared: for a field of 10 that is columns 18 to 28, and column 28 must still be
      // a dot.
      EXPECT_EQ(TestScreenRow(1).substr(17, c.shown.size() + 1), c.shown + ".");
      EXPECT_EQ(BeepCount(), c.beeps);
    }
  }

  // Used by the Form tests alone. SetUp does not reset it, so it carries over from one case of a
  // table to the next.
  std::int16_t exitKey = -1;
  // Set by Edit at each call; a test that calls EditField itself has to look at the returned value
  // instead.
  FieldEnd fieldEnd;
};

// How a field was left, for comparing.
std::pair<FieldExit, int> Left(const FieldEnd& end) { return {end.how, end.key}; }

TEST_F(FormEditor, ParseFieldSpecReadsByPosition) {
  FieldLayout text = ParseFieldSpec("S061860G");
  EXPECT_EQ(text.type, 'S');
  EXPECT_EQ(text.row, 6);
  EXPECT_EQ(text.column, 18);
  EXPECT_EQ(text.width, 60);
  EXPECT_FALSE(text.upperCase);
  // The type letter and the mark are taken in either case: a small c asks for capitals as C does,
  // and the small n below gives type 'N'.
  EXPECT_TRUE(ParseFieldSpec("s011860c").upperCase);
  EXPECT_FALSE(toolkit.upperCaseInput) << "parsing changes no state of the toolkit";
  FieldLayout number = ParseFieldSpec("n0418052");
  EXPECT_EQ(number.type, 'N');
  EXPECT_EQ(number.width, 5);
  EXPECT_EQ(number.decimals, 2);
  EXPECT_EQ(ParseFieldSpec("N041801N").decimals, 0);  // a mark that is no number counts as 0
  // The row is read from the two characters "X1", which are no number, so it becomes 0 instead of
  // stopping the program.
  EXPECT_EQ(ParseFieldSpec("SX11860C").row, 0);
}

// The keys of a text field, each case a field of its own.
TEST_F(FormEditor, TextFieldKeys) {
  struct Case {
    const char* what;
    std::string fieldSpec;
    std::string value;
    std::vector<Input> script;
    std::string expected;
    int beeps;
  };
  // The cursor can stand one place after the last position. In a field of 3 holding "ABC", three
  // Rights reach that place, the fourth beeps, and Left then x gives "ABx". Typing there is lost
  // with a beep, while Del there is silent. In overwrite mode the first character typed at the
  // start clears the old text; after a move it replaces one letter. The literal "a\x1A" "b\tc" is
  // split because b would otherwise be read as a further hex digit.
  const std::vector<Case> cases = {
      {"typing at the start replaces the old text", "S011810G", "ABC", {Typed("x"), enter}, "x         ", 0},
      {"typing at position 1 replaces one letter", "S011810G", "ABC", {Key(right), Typed("x"), enter},
       "AxC       ", 0},
      {"insert at position 1 of a full field drops the last", "S011803G", "ABC",
       {Key(right), Key(ins), Typed("x"), enter}, "AxB", 0},
      {"insert at the start keeps the old text", "S011803G", "ABC", {Key(ins), Typed("x"), enter}, "xAB", 0},
      {"leading blanks are dropped, the value comes back padded", "S011810G", "   AB", {enter}, "AB        ", 0},
      {"Left before the start beeps", "S011810G", "AB", {Key(left), Typed("x"), enter}, "x         ", 1},
      {"Right past the end beeps and stays at the end", "S011803G", "ABC",
       {Key(right), Key(right), Key(right), Key(right), Key(left), Typed("x"), enter}, "ABx", 1},
      {"Ctrl+Left goes to the start, beeping only there", "S011810G", "ABC",
       {Key(right), Key(right), Key(ctrlLeft), Key(ctrlLeft), Key(right), Typed("x"), enter}, "AxC       ", 1},
      {"Ctrl+Right goes after the last character", "S011810G", "AB", {Key(ctrlRight), Typed("c"), enter},
       "ABc       ", 0},
      {"Ctrl+Right skips the blanks a value was padded with", "S011810G", "AB        ",
       {Key(ctrlRight), Typed("c"), enter}, "ABc       ", 0},
      {"blanks inside a value stay blanks", "S011810G", "A B ", {Key(ctrlRight), Typed("c"), enter}, "A Bc      ", 0},
      {"Ctrl+Right in an empty field stays at the start", "S011810G", "",
       {Key(ctrlRight), Key(left), Typed("x"), enter}, "x         ", 1},
      {"Del at the start removes the first character", "S011810G", "ABC", {Key(del), enter}, "BC        ", 0},
      {"Del after the last position changes nothing", "S011803G", "ABC", {Key(ctrlRight), Key(del), enter}, "ABC",
       0},
      {"Backspace removes the character before the cursor", "S011810G", "ABC",
       {Key(right), Key(right), backspace, Typed("x"), enter}, "Ax        ", 0},
      {"Backspace at the start beeps", "S011810G", "ABC", {backspace, enter}, "ABC       ", 1},
      {"a character typed after the last position is lost", "S011803G", "", {Typed("wxyz"), enter}, "wxy", 1},
      {"C fields take capitals", "S011810C", "", {Typed("ab1"), enter}, "AB1       ", 0},
      {"G fields keep the case", "S011810G", "", {Typed("ab"), enter}, "ab        ", 0},
      {"code page 437 letters are kept as typed", "S011810C", "", {Typed("\x82"), enter}, "\x82         ", 0},
      {"a control character is refused with a beep", "S011810C", "", {Typed("a\x1A" "b\tc"), enter},
       "ABC       ", 2},
      {"a refused control character at the start keeps the old text", "S011810G", "ABC", {Typed("\x1A"), enter},
       "ABC       ", 1},
      {"no control character goes in, in insert mode either", "S011810G", "AB",
       {Key(ins), Typed(controlCharacters), enter}, "AB        ", 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    EXPECT_EQ(Edit(c.fieldSpec, c.value, c.script), c.expected);
    // Each script in this table has to end with Enter for this to hold.
    EXPECT_EQ(fieldEnd.how, FieldExit::enter);
    EXPECT_EQ(BeepCount(), c.beeps);
    // Several cases press Ins once and never switch back, so leaving the field must do it.
    EXPECT_FALSE(toolkit.insertMode);
    // The C fields must not leave capitals switched on for input that follows them.
    EXPECT_FALSE(toolkit.upperCaseInput);
  }
}

// A value longer than its field: shown cut, and back whole unless typing,
// Del or Backspace changed the field's text.
TEST_F(FormEditor, LongValues) {
  const std::string longValue = "ABCDEFGHIJKLMNO";  // 15 characters in fields of 10
  // In "keys that change nothing" the three beeps come from Backspace at the start, Right after
  // the last position, and the x typed there; Ctrl+Right and Del are silent. As no text changed,
  // all 15 characters come back. The value "-5" in a field of 1 shows only "-", which would count
  // as zero if it were checked, so an untouched long number has to skip the check.
  RunFieldCases({
      {"Enter keeps it whole", "S011810G", longValue, {enter}, longValue, "ABCDEFGHIJ", 0},
      {"moving keys and Ins keep it whole", "S011810G", longValue,
       {Key(right), Key(right), Key(left), Key(ctrlRight), Key(ctrlLeft), Key(ins), Key(ins), Key(f1)}, longValue,
       "ABCDEFGHIJ", 0},
      {"keys that change nothing keep it whole", "S011810G", longValue,
       {backspace, Key(ctrlRight), Key(del), Key(right), Typed("x"), enter}, longValue, "ABCDEFGHIJ", 3},
      {"typing keeps what the field showed", "S011810G", longValue, {Key(right), Typed("x"), enter}, "AxCDEFGHIJ",
       "AxCDEFGHIJ", 0},
      {"typing at the start replaces it", "S011810G", longValue, {Typed("x"), enter}, "x         ", "x         ",
       0},
      {"Del", "S011810G", longValue, {Key(del), enter}, "BCDEFGHIJ ", "BCDEFGHIJ ", 0},
      {"Backspace", "S011810G", longValue, {Key(ctrlRight), backspace, enter}, "ABCDEFGHI ", "ABCDEFGHI ", 0},
      {"a value as wide as its field as before", "S011810G", "ABCDEFGHIJ", {enter}, "ABCDEFGHIJ", "ABCDEFGHIJ", 0},
      {"trailing blanks count", "S011810G", "ABC         ", {enter}, "ABC         ", "ABC       ", 0},
      {"a number too long for its field is kept, not checked", "N011801N", "-5", {enter}, "-5", "-", 0},
      {"a refused character changes nothing", "N011801N", "12", {Typed("a"), enter}, "12", "1", 1},
      {"a number typed over it is taken", "N011801N", "12", {Typed("3"), enter}, "3", "3", 0},
  });
}

TEST_F(FormEditor, KeysThatEndAField) {
  // Esc does not undo: the edited text comes back as it does with Enter, and only the way of
  // ending tells the two apart.
  EXPECT_EQ(Edit("S011810G", "AB", {Typed("x"), escape}), "x         ");
  EXPECT_EQ(fieldEnd.how, FieldExit::escape);
  EXPECT_EQ(Edit("S011810G", "AB", {Typed("x"), enter}), "x         ");
  EXPECT_EQ(fieldEnd.how, FieldExit::enter);
  EXPECT_EQ(Edit("S011810G", "AB", {Key(f1)}), "AB        ");
  EXPECT_EQ(Left(fieldEnd), std::make_pair(FieldExit::otherKey, f1));
  EXPECT_EQ(Edit("S011810G", "AB", {Key(pageUp)}), "AB        ");
  EXPECT_EQ(Left(fieldEnd), std::make_pair(FieldExit::otherKey, pageUp));
  // Home does not move within the field, which is what Ctrl+Left is for. It ends the field, so
  // that the form can go to its first field.
  EXPECT_EQ(Edit("S011810G", "AB", {Key(home)}), "AB        ");
  EXPECT_EQ(Left(fieldEnd), std::make_pair(FieldExit::otherKey, home));
}

TEST_F(FormEditor, FieldShowsInEditColoursThenNormal) {
  WriteAt(1, 1, RepeatChar(80, '.'), 0x07);
  // Left at the start is chosen because it beeps without changing the text or the position.
  Queue({Key(left), enter});  // the beep's pause shows the screen while editing
  std::string value = "AB";
  EditField(ParseFieldSpec("S011805G"), value, 0x5F, 0x1B);
  // Columns 17 to 23: a dot, the five places of the field, a dot. While the field is edited its
  // unused places hold the character 0xFF; once it is left they are blanks, as the second row
  // check shows.
  EXPECT_EQ(TestScreenRowAtPause(0, 1).substr(16, 7), ".AB\xFF\xFF\xFF.");
  EXPECT_EQ(TestAttributeAtPause(0, 1, 18), 0x5F);
  // Column 22 is the last of the field (18 + 5 - 1), so column 23 must keep the attribute of the
  // dots.
  EXPECT_EQ(TestAttributeAtPause(0, 1, 22), 0x5F);
  EXPECT_EQ(TestAttributeAtPause(0, 1, 23), 0x07);
  EXPECT_EQ(TestScreenRow(1).substr(16, 7), ".AB   .");
  EXPECT_EQ(TestAttributeAt(1, 18), 0x1B);
  EXPECT_EQ(CurrentTextAttribute(), 0x07);  // the attribute found at entry is made current again
}

TEST_F(FormEditor, InsertModeEndsWithTheField) {
  EXPECT_EQ(Edit("S011805G", "AB", {Key(ins), Typed("x"), enter}), "xAB  ");
  EXPECT_FALSE(toolkit.insertMode) << "the next field starts in overwrite mode";
  // The cursor shape has to go back together with the flag, or the screen would show insert mode
  // while typing overwrites.
  EXPECT_EQ(TestCursorShape(), 0x0607);
}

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
  // The check applies once the field is left. With 2 decimals, 0.01 is refused and 0.011 is taken,
  // though it is then shown as 0.01; zero itself passes and is held as an empty value. After a
  // refusal the cursor is at the start in overwrite mode, so typing 2 over the refused 150 gives "
  // 2.00", not a mixture. In the last case Right leaves a blank between the digits: "1 2" is cut
  // to 1.
  RunFieldCases({
      {"a digit is taken", "N011801N", "", {Typed("5"), enter}, "5", "5", 0},
      {"zero is held as empty, shown as 0", "N011801N", "3", {Typed("0"), enter}, "", "0", 0},
      {"an empty field is zero", "N011801N", "", {enter}, "", "0", 0},
      {"a lone minus is no number: zero", "N011801N", "", {Typed("-"), enter}, "", "0", 0},
      {"a letter is refused with a beep", "N011801N", "", {Typed("a"), Typed("4"), enter}, "4", "4", 1},
      {"a stored value starts the field", "N011801N", "7", {enter}, "7", "7", 0},
      {"decimals are formatted", "N0118052", "", {Typed("12.5"), enter}, "12.50", "12.50", 0},
      {"a number is right-aligned in its width", "N0118052", "", {Typed("1"), enter}, " 1.00", " 1.00", 0},
      {"too big: refused, then edited again from the start", "N0118052", "",
       {Typed("150"), enter, Typed("2"), enter}, " 2.00", " 2.00", 1},
      {"too small: refused", "N0118052", "", {Typed("0.005"), enter, Typed("5"), enter}, " 5.00", " 5.00", 1},
      {"exactly the lower bound: refused", "N0118052", "", {Typed("0.01"), enter, Typed("5"), enter}, " 5.00",
       " 5.00", 1},
      {"just above the lower bound: taken", "N0118052", "", {Typed("0.011"), enter}, " 0.01", " 0.01", 0},
      {"negative: refused", "N0118052", "", {Typed("-3"), enter, Typed("3"), enter}, " 3.00", " 3.00", 1},
      {"a slash inside is no number: zero", "N0118052", "", {Typed("1/2"), enter}, "", " 0.00", 0},
      {"the text is cut at its first blank", "N011803N", "", {Typed("1"), Key(right), Typed("2"), enter}, "  1",
       "  1", 0},
  });
}

TEST_F(FormEditor, RefusedNumberKeepsTheKeyThatEndedIt) {
  // F1 does not end the field here, because 150 is refused; editing goes on, and the reported end
  // is that of the later Esc. Esc does not skip the number's formatting either: 1 comes back as "
  // 1.00".
  EXPECT_EQ(Edit("N0118052", "", {Typed("150"), Key(f1), Typed("1"), escape}), " 1.00");
  EXPECT_EQ(fieldEnd.how, FieldExit::escape);
}

// The form: shown in full, then edited field after field.
class Form : public FormEditor {
 protected:
  // One field of each kind on rows 1 to 3: capitals, a number of one digit, and text that keeps
  // its case.
  std::vector<std::string> fieldSpecs = {"S011810C", "N021801N", "S031810G"};
  std::vector<std::string> values = {"one", "", "three"};
  // Fields count from 1 and the vectors from 0, so field 1 is fieldSpecs[0] and values[0].
  std::int16_t currentField = 1;

  void Run(const std::vector<Input>& script, bool editMode = true) {
    Queue(script);
    // Both the field and the exit key go in and come back, so a test can set them beforehand and
    // see whether EditForm left them alone. The values are changed in place.
    FormPlace place = EditForm(fieldSpecs, values, 3, {currentField, exitKey}, editMode, 0x5F, 0x1B);
    currentField = place.field;
    exitKey = place.exitKey;
  }
};

TEST_F(Form, ShowOnlyWritesEveryFieldAndChangesNothing) {
  // Arbitrary marks: in show-only mode the exit key and the current field must come back as they
  // went in.
  exitKey = 42;
  currentField = 2;
  values[0] = "a value longer than its field";
  WriteAt(1, 1, RepeatChar(80, '.'), 0x07);
  Run({}, false);
  EXPECT_EQ(TestScreenRow(1).substr(16, 14), ".a value lo...") << "cut to the field's width";
  // The empty number is shown as 0, yet values[1] need not hold a "0" for that.
  EXPECT_EQ(TestScreenRow(2).substr(17, 2), "0 ");
  EXPECT_EQ(values[0], "a value longer than its field");
  EXPECT_EQ(TestScreenRow(3).substr(17, 6), "three ");
  EXPECT_EQ(TestAttributeAt(3, 18), 0x1B);
  EXPECT_EQ(exitKey, 42);
  EXPECT_EQ(currentField, 2);
  // Showing the form leaves the normal colour current, whereas EditField puts back the attribute
  // it found.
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
  // Most scripts end with F1, which the form does not use for moving, so the field reached can be
  // read from the result. Esc reports exit key 0, while F1 and PgUp report their own codes.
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
    SetUp();
    currentField = c.startField;
    Run(c.script);
    EXPECT_EQ(currentField, c.endField);
    // The key of the previous case is still in exitKey when a case starts: before the Esc case it
    // is F1, so the 0 expected there has to come from EditForm.
    EXPECT_EQ(exitKey, c.endKey);
    EXPECT_EQ(TestInputsLeft(), 0u);
  }
}

TEST_F(Form, EditedValuesAreStoredAndCaseFollowsEachField) {
  // The C field comes first and the G field last, so capitals carried on from one to the other
  // would turn "cd" into "CD". F1 ends the form from within field 3, and that field's text must be
  // stored too.
  Run({Typed("ab"), enter, Typed("4"), enter, Typed("cd"), Key(f1)});
  EXPECT_EQ(values[0], "AB        ");
  EXPECT_EQ(values[1], "4");
  EXPECT_EQ(values[2], "cd        ");
  EXPECT_EQ(currentField, 3);
  EXPECT_EQ(exitKey, f1);
}

TEST_F(Form, CurrentFieldPastTheCountOnlyShows) {
  // One more than the three fields. EditForm must return without reading a key, so the queued x is
  // still there afterwards and the exit key stays 7.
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
    // Movement is positive to the right and downwards. Buttons are bits: 1 left, 2 right, 3 both.
    int columns, rows, buttons;
    // A 'k' here means that the mouse reading gave nothing and the key queued behind it was
    // returned.
    char character;
    int extendedCode;
    bool clickPause;
  };
  // The limits are exclusive: a move counts from two rows or nine columns on. With 9 columns and 3
  // rows in one reading the rows win, so the result is Down and not Right.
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
    // The mouse is set after the reset and before ToolkitInit, so that the toolkit starts with the
    // mouse present.
    TestSetMouseInstalled(true, 2);
    ToolkitInit();
    TestQueueMouse(c.columns, c.rows, c.buttons);
    // Queued behind the reading so that GetFormKey has something to return where the mouse gives
    // nothing.
    TestQueueKeys("k");
    FormKey key = GetFormKey();
    EXPECT_EQ(key.character, c.character);
    EXPECT_EQ(key.extendedCode, c.extendedCode);
    // At 8 pixels to a cell, 40 * 8 = 320 and 13 * 8 = 104. The cases without movement expect this
    // too.
    EXPECT_EQ(TestMousePixelX(), 320);  // centred on cell 40, 13 at every call
    EXPECT_EQ(TestMousePixelY(), 104);
    // A click that counts is followed by one pause of 300; movement and both buttons together
    // cause none.
    EXPECT_EQ(TestPauses(), c.clickPause ? std::vector<int>{300} : std::vector<int>{});
  }
}

TEST_F(FormEditor, MouseDrivesAField) {
  TestSetMouseInstalled(true, 2);
  ToolkitInit();
  // Nine columns make one Right, so the x lands on position 1 and "ABC" becomes "AxC", padded to
  // the width of 5.
  TestQueueMouse(9, 0, 0);   // Right
  TestQueueKeys("x");
  TestQueueMouse(0, 0, 2);   // right button: Esc
  std::string value = "ABC";
  EXPECT_EQ(EditField(ParseFieldSpec("S011805G"), value, 0x5F, 0x1B).how, FieldExit::escape);
  EXPECT_EQ(value, "AxC  ");
}

TEST_F(FormEditor, NumberConversions) {
  struct Case {
    std::string text;
    bool valid;
    double value;
  };
  // Blanks before a number are accepted and blanks after it are not. The whole text has to be a
  // number, so "1/2" and "1e" fail, and so does "1e999", which is too large for a double.
  const std::vector<Case> cases = {
      {"12.5", true, 12.5}, {"  7", true, 7},  {"+3", true, 3},   {"-0.25", true, -0.25}, {"1e2", true, 100},
      {".5", true, 0.5},    {"5.", true, 5},   {"", false, 0},    {"-", false, 0},        {"1 ", false, 0},
      {"1/2", false, 0},    {"1-", false, 0},  {"1e", false, 0},  {"$10", false, 0},      {"1e999", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts at -1 so that the invalid cases prove something: they expect 0, which TextToReal must
    // have stored itself.
    double value = -1;
    EXPECT_EQ(TextToReal(c.text, value), c.valid);
    EXPECT_EQ(value, c.value);
  }
  EXPECT_EQ(RealToText(12.5, 5, 2), "12.50");
  EXPECT_EQ(RealToText(5, 1, 0), "5");
  // The width is a minimum: 123 in a width of 1 comes back with all its digits, so a caller with a
  // fixed field has to guard the length itself.
  EXPECT_EQ(RealToText(123, 1, 0), "123");
  EXPECT_EQ(RealToText(1, 5, 2), " 1.00");
}

TEST_F(FormEditor, LeftJustifyAndBeep) {
  // The length stays 5: the two leading blanks go, and two 0xFF characters are added at the end.
  // Text made only of blanks becomes all 0xFF.
  std::string buffer = "  AB\xFF";
  LeftJustifyField(buffer);
  EXPECT_EQ(buffer, "AB\xFF\xFF\xFF");
  std::string blanks = "   ";
  LeftJustifyField(blanks);
  EXPECT_EQ(blanks, "\xFF\xFF\xFF");
  Beep();
  // BeepCount relies on this pitch, and FieldShowsInEditColoursThenNormal on the pause checked
  // below, during which it looks at the screen.
  EXPECT_EQ(TestTones(), std::vector<int>{880});
  EXPECT_EQ(TestPauses(), std::vector<int>{150});
}

}  // namespace
