// The RIP display file: a form feed, a RIPscrip header, the colour page.
#pragma once

// Writes the RIP display file with one of three headers drawn at random,
// followed by a copy of the finished colour display file.
void WriteRipBulletin();
