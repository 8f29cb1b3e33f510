#pragma once

// The state that crosses from the menu into a level run and back: the run flags of the level
// run and the player's choices in the menu. Their owners register them under their own names
// (`GameManager.islevelWin`, `MainMenuManager.LevelSelected`); every other part of the game reads
// and writes them here.
namespace game {

// The run flags, all cleared when a level run is created.
struct RunFlags {
    static inline bool islevelWin = false;     // a terrorist was killed
    static inline bool islevelfailed = false;  // the level is lost
    static inline bool isgamestart = false;    // the level run runs
    static inline int HeadShot = 0;            // above 0 once a head shot was registered
    static inline bool isnext = false;         // left through the next-level button
};

// The menu's choices the gameplay scene reads.
struct MenuChoices {
    static inline int LevelSelected = 0;  // level number 1..15 or 21..30; 0 before a choice
    static inline int GunSelected = 0;    // rifle 1 ("Barret") or 2 ("Blast"); 1 at menu start
};

}  // namespace game
