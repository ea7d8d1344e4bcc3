; Included at the top of the Windows installer's script (CPack's NSIS
; generator, CPACK_NSIS_DEFINES). The installer puts its folder on PATH,
; and the uninstaller takes it off again, leaving every other entry as it
; was: the system's PATH where it runs as an administrator, and so installs
; for all users into Program Files, the user's own PATH otherwise. PATH is
; taken with a semicolon added at each end, so that the folder is found, or
; taken out, as a whole entry, and the other entries stay byte for byte.

; A second RequestExecutionLevel replaces CPack's "admin": an administrator
; is asked to install for all users, and a user who is not one installs into
; a folder of their own.
RequestExecutionLevel highest

!include LogicLib.nsh
!include StrFunc.nsh
!include WinMessages.nsh
${StrLoc}
${UnStrRep}

!define SYSTEM_ENVIRONMENT "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
!define USER_ENVIRONMENT "Environment"

; Adds $INSTDIR to the Path value of ROOT\KEY, unless it is there already.
!macro exercises_add_to ROOT KEY
  ReadRegStr $0 ${ROOT} "${KEY}" "Path"
  ${StrLoc} $1 ";$0;" ";$INSTDIR;" ">"
  ${If} $1 == ""
    ${If} $0 == ""
      WriteRegExpandStr ${ROOT} "${KEY}" "Path" "$INSTDIR"
    ${Else}
      WriteRegExpandStr ${ROOT} "${KEY}" "Path" "$0;$INSTDIR"
    ${EndIf}
  ${EndIf}
!macroend

; Takes $INSTDIR out of the Path value of ROOT\KEY, where it is; a value
; left empty is removed, as it was before a user's first install.
!macro exercises_remove_from ROOT KEY
  ReadRegStr $0 ${ROOT} "${KEY}" "Path"
  ${UnStrRep} $1 ";$0;" ";$INSTDIR;" ";"
  StrCpy $1 $1 -1 1
  ${If} $1 != $0
    ${If} $1 == ""
      DeleteRegValue ${ROOT} "${KEY}" "Path"
    ${Else}
      WriteRegExpandStr ${ROOT} "${KEY}" "Path" "$1"
    ${EndIf}
  ${EndIf}
!macroend

; What each part does: $2 is the account's type, which decides, as it does
; for the install folder, whether the system's PATH or the user's is meant.
; Programs started afterwards are told that the environment changed.
!macro exercises_path ACTION
  UserInfo::GetAccountType
  Pop $2
  ${If} $2 == "Admin"
  ${OrIf} $2 == "Power"
    !insertmacro exercises_${ACTION} HKLM "${SYSTEM_ENVIRONMENT}"
  ${Else}
    !insertmacro exercises_${ACTION} HKCU "${USER_ENVIRONMENT}"
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
!macroend
