# The reference for the benchmark: the day's 24 counters of an activity log
# by the analyser's phrases, and nothing else (no rows, no files written).
/READY FOR CALLS/ || /EVENT/ { next }
index($0, "on locally") { local++ }
index($0, "at 300 bps") { b300++ }
index($0, "at 1200 bps") { b1200++ }
index($0, "at 2400 bps") { b2400++ }
index($0, "at 4800 bps") { b4800++ }
index($0, "at 9600 bps") { b9600++ }
index($0, "at 14400 bps") { b14400++ }
index($0, "at 16800 bps") { b16800++ }
index($0, "at 19200 bps") { b19200++ }
index($0, "at 38400 bps") { b38400++ }
index($0, "at 57600 bps") { b57600++ }
index($0, "downloaded from") { downloads++ }
index($0, "UPLOADED via") { uploads++ }
index($0, "DOOR #:") { doors++ }
index($0, "Fast Login access") { fast++ }
index($0, "Bulletin") { bulletins++ }
index($0, "Birthday Greeting Displayed") { birthdays++ }
index($0, "EXCEEDED their time") { exceeded++ }
index($0, "Auto logoff for NO ACTIVITY") { sleepers++ }
index($0, "New user added") { newUsers++ }
index($0, "Off by DROPPING CARRIER") { carrierDrops++ }
END {
  total = b300 + b1200 + b2400 + b4800 + b9600 + b14400 + b16800 + b19200 + b38400 + b57600 + local
  print b300 + 0, b1200 + 0, b2400 + 0, b4800 + 0, b9600 + 0, b14400 + 0
  print b16800 + 0, b19200 + 0, b38400 + 0, b57600 + 0, local + 0, total + 0
  print carrierDrops + 0, exceeded + 0, sleepers + 0, newUsers + 0, 0, bulletins + 0
  print uploads + 0, downloads + 0, 0, fast + 0, doors + 0, birthdays + 0
}
