#pragma once
// Where a program started from the Start menu saves its pictures: a VELMORIX folder in the
// user's Pictures, not the shortcut's start folder. Only for the Windows back end.

// Makes the folder if need be and makes it the current one; false leaves the current one.
bool enter_pictures_folder();
