/*
 * Asks the shell for the Pictures path, then creates and enters a subfolder, giving false at the
 * first step that fails.
 */
#include "win32/pictures_folder.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

bool enter_pictures_folder() {
  PWSTR pictures = nullptr;
  if (SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &pictures) != S_OK) {
    // The path is to be freed even after a failure.
    CoTaskMemFree(pictures);
    return false;
  }
  const std::wstring folder = std::wstring(pictures) + L"\\VELMORIX";
  CoTaskMemFree(pictures);
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  return SetCurrentDirectoryW(folder.c_str()) != 0;
}
