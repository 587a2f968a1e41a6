#pragma once

// The guardian's side: serves one game over `socket` and returns. It claims the display the
// game names (and says so), keeps what the game says it is about to take, and when the game
// goes without having said "given back", gives back what is still as the game left it: the
// primary monitor's mode, place and the screen's size, and the panels. Whatever another
// program changed meanwhile stays as that program left it. It returns at once when the
// display is claimed elsewhere or cannot be reached, and after "given back" once it has let go
// of the claim.
void ServeGame(int socket);
