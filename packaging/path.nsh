; Included at the top of the Windows installer's script (CPack's NSIS
; generator, CPACK_NSIS_DEFINES), after EXERCISES_PATH_HELPER, the helper's
; path at build time, and on x64 EXERCISES_64_BIT, are defined.
;
; The installer puts its folder on PATH, and the uninstaller takes it off
; again: the system's PATH where it runs as an administrator, and so
; installs for all users into Program Files, the user's own PATH otherwise.
; PATH can be far longer than an NSIS string (1024 characters here), so it
; never passes through one: the helper (packaging/path.cpp), extracted to
; the temporary plugins folder and never installed, reads the value whole,
; adds or removes the folder as one whole entry, and writes it back, every
; other character as it was. Where it cannot do that safely it leaves PATH
; as it was and says why in the log; the installer then exits with status 2.

; A second RequestExecutionLevel replaces CPack's "admin": an administrator
; is asked to install for all users, and a user who is not one installs into
; a folder of their own.
RequestExecutionLevel highest

!include LogicLib.nsh
!include WinMessages.nsh

; Run first in .onInit and un.onInit: a 64-bit program's entry among the
; installed apps, and the installer's own key, belong in the registry's
; 64-bit view, where the installer, a 32-bit program, does not look unless
; told.
!macro exercises_init
!ifdef EXERCISES_64_BIT
  SetRegView 64
!endif
!macroend

; ACTION is add or remove. $2 is the account's type, which decides, as it
; does for the install folder, whether the system's PATH or the user's is
; meant. Programs started afterwards are told that the environment changed.
!macro exercises_path ACTION
  UserInfo::GetAccountType
  Pop $2
  ${If} $2 == "Admin"
  ${OrIf} $2 == "Power"
    StrCpy $3 HKLM
  ${Else}
    StrCpy $3 HKCU
  ${EndIf}
  InitPluginsDir
  File "/oname=$PLUGINSDIR\exercises_path.exe" "${EXERCISES_PATH_HELPER}"
  nsExec::ExecToLog '"$PLUGINSDIR\exercises_path.exe" ${ACTION} $3 "$INSTDIR"'
  Pop $4
  ${If} $4 != 0
    !if ${ACTION} == add
      DetailPrint "Add $INSTDIR to PATH by hand (Edit environment variables, in the Start menu's search)."
      SetErrorLevel 2
    !else
      DetailPrint "Take $INSTDIR off PATH by hand (Edit environment variables, in the Start menu's search)."
    !endif
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
!macroend
