// Time and chance: pauses, the date, the pseudo-random generator.
#pragma once

// Blocks for the given milliseconds, after drawing the screen; returns at
// once when the screen is on no terminal. Not cut short by a key. The test platform records it instead of sleeping.
void Pause(int milliseconds);

struct CalendarDate {
  int year;       // four digits
  int month;      // 1 to 12
  int day;        // 1 to 31
  int dayOfWeek;  // 0 Sunday to 6 Saturday
};

// Today's local date.
CalendarDate TodayDate();

// The local time of day in minutes since midnight, 0 to 1439.
int MinutesOfDay();

// Seeds the generator from the time of day in microseconds.
void SeedRandom();

// A uniform whole number from 0 to n - 1; 0 when n is 0 or less.
int RandomBelow(int n);
