; The Windows installer and its uninstaller (NSIS 3). CPack fills in the
; values between at signs, from CMakeLists.txt, and runs makensis on it.
;
; For an administrator it installs for all users: into Program Files, on
; the system's PATH, with its uninstall entry in HKLM and its Start-menu
; folder in all users' menu. With /CurrentUser, or for a user who is not
; an administrator, it installs for that user alone: into their Documents,
; on their own PATH, with the entry in HKCU and the folder in their own
; menu. Neither changes anything of the other; the uninstaller reads both
; entries to learn which is its own.
;
; PATH is changed by the helper alone (packaging/windows/path.cpp), which both
; extract to their plugins folder and never install; NSIS strings hold
; 1024 characters, and PATH never passes through one. The uninstall entry
; is the record of the install: its folder, and whether it added the folder
; to PATH and made the PATH value. The uninstall undoes exactly that, and
; so does an install before it installs, for the install it finds recorded
; in its own context, in whatever folder: no earlier uninstaller is run.

Unicode true
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include WinMessages.nsh
!include MUI2.nsh

!define NAME "@CPACK_PACKAGE_NAME@"
!define VERSION "@CPACK_PACKAGE_VERSION@"
!define ENTRY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define MENU "$SMPROGRAMS\${NAME}"
; where the installer of 1.0.0 recorded its folder
!define CPACK_KEY "Software\@CPACK_PACKAGE_VENDOR@\${NAME}"
; exit statuses besides 0, and NSIS's 1 for a cancelled install: stopped,
; with nothing installed; installed, or uninstalled, with PATH left as it
; was
!define STOPPED 2
!define PATH_LEFT 3
; Windows' programs take paths of 259 characters at most: a folder of 200
; leaves its files' names 58
!define LONGEST_FOLDER 200
; A 64-bit program's uninstall entry belongs in the registry's 64-bit view,
; where the installer, a 32-bit program, does not look unless told.
!if "@CPACK_SYSTEM_NAME@" == "windows-x64"
  !define PROGRAM_FILES "$PROGRAMFILES64"
  !define REGISTRY_VIEW 64
!else
  !define PROGRAM_FILES "$PROGRAMFILES"
  !define REGISTRY_VIEW 32
!endif

Name "${NAME} ${VERSION}"
OutFile "@CPACK_TOPLEVEL_DIRECTORY@/@CPACK_OUTPUT_FILE_NAME@"
SetCompressor /SOLID lzma
RequestExecutionLevel highest
; /D=C:\ is the folder asked for, and so is the one used
AllowRootDirInstall true
ShowInstDetails show
ShowUninstDetails show

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

; HKLM or HKCU: the context's PATH and uninstall entry; in the uninstaller
; empty where no entry names its folder
Var Root

; path ARGUMENTS: the helper on the context's PATH and $INSTDIR; its status
; in $0, one of these (packaging/windows/path.cpp), or another where PATH was left
; as it was
!define PATH_CHANGED 0
!define PATH_MADE 3
!define PATH_UNCHANGED 4
!macro path ARGUMENTS
  InitPluginsDir
  File "/oname=$PLUGINSDIR\exercises_path.exe" "@CPACK_EXERCISES_PATH_HELPER@"
  nsExec::ExecToLog '"$PLUGINSDIR\exercises_path.exe" ${ARGUMENTS}'
  Pop $0
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
!macroend

; The Start menu's link to each manual page, in FOLDER: pages link makes
; them, pages unlink takes them away. CMakeLists.txt writes a line "page
; PROGRAM" for each program.
!macro pages ACTION FOLDER
  !define PAGES_${ACTION}
  !define PAGES_FOLDER "${FOLDER}"
  @CPACK_EXERCISES_PAGES@
  !undef PAGES_FOLDER
  !undef PAGES_${ACTION}
!macroend
!macro page PROGRAM
  !ifdef PAGES_link
    CreateShortCut "${PAGES_FOLDER}\${PROGRAM} manual page.lnk" "$INSTDIR\${PROGRAM}.html"
  !else
    Delete "${PAGES_FOLDER}\${PROGRAM} manual page.lnk"
  !endif
!macroend

; The installed files in $INSTDIR, and the folder where nothing else is
; left in it: a folder that holds the user's files stays.
!macro remove_files
  @CPACK_NSIS_DELETE_FILES@
  Delete "$INSTDIR\Uninstall.exe"
  @CPACK_NSIS_DELETE_DIRECTORIES@
  ; out of the folder, which Windows does not remove while it is a current
  ; one; a drive's root, which $INSTDIR names C:, is never removed
  SetOutPath $TEMP
  StrLen $0 $INSTDIR
  ${If} $0 > 2
    RMDir $INSTDIR
  ${EndIf}
!macroend

; long_name VAR: VAR becomes the one name of the folder it names, as
; Windows makes it whole: a "\\?\" before the drive, ".", "..", a doubled
; "\" and dots at the end taken away, then each part long up to the
; nearest folder that exists (a short name, PROGRA~1, is the same folder),
; and no "\" at the end, so that a drive's root is C:, as NSIS writes it.
!macro long_name VAR
  StrCpy $6 ${VAR}
  StrCpy $7 $6 4
  StrCpy $8 $6 1 5
  ${If} $7 == "\\?\"
  ${AndIf} $8 == ":"
    StrCpy $6 $6 "" 4
  ${EndIf}
  StrLen $7 $6
  ${If} $7 > 3
    System::Call 'kernel32::GetFullPathName(t r6, i ${NSIS_MAX_STRLEN}, t .r6, p 0) i .r7'
    ${If} $7 > 0
    ${AndIf} $7 < ${NSIS_MAX_STRLEN}
      ; each part long up to the nearest folder that exists, the rest as
      ; written, since a folder not made yet has no long name of its own
      StrCpy $R1 $6
      StrCpy $7 $R1 1 -1
      ${If} $7 == "\"
        StrCpy $R1 $R1 -1
      ${EndIf}
      StrCpy $R2 ""
      ${Do}
        StrLen $7 $R1
        ${If} $7 <= 2
          ${ExitDo}
        ${EndIf}
        System::Call 'kernel32::GetLongPathName(t R1, t .r8, i ${NSIS_MAX_STRLEN}) i .r7'
        ${If} $7 > 0
        ${AndIf} $7 < ${NSIS_MAX_STRLEN}
          StrCpy $R1 $8
          ${ExitDo}
        ${EndIf}
        ${GetFileName} $R1 $7
        StrCpy $R2 "\$7$R2"
        ${GetParent} $R1 $R1
      ${Loop}
      StrCpy $6 "$R1$R2"
    ${Else}
      StrCpy $6 ${VAR}
    ${EndIf}
  ${EndIf}
  StrCpy $7 $6 1 -1
  ${If} $7 == "\"
    StrCpy $6 $6 -1
  ${EndIf}
  StrCpy ${VAR} $6
!macroend

; final_name: where the folder $R6 names exists, $R6 becomes the name
; Windows gives it through a handle, which sees through links and drive
; letters too
!macro final_name
  ; (C: alone is the current folder of drive C)
  StrLen $R9 $R6
  ${If} $R9 == 2
    StrCpy $R6 "$R6\"
  ${EndIf}
  System::Call 'kernel32::CreateFile(t R6, i 0, i 7, p 0, i 3, i 0x02000000, p 0) p .R9'
  ${If} $R9 != -1
    System::Call 'kernel32::GetFinalPathNameByHandle(p R9, t .R8, i ${NSIS_MAX_STRLEN}, i 0) i .R7'
    System::Call 'kernel32::CloseHandle(p R9)'
    ${If} $R7 > 0
    ${AndIf} $R7 < ${NSIS_MAX_STRLEN}
      StrCpy $R6 $R8
    ${EndIf}
  ${EndIf}
!macroend
; same_folder A B: $R7 is 2 where A and B, long names, name one folder:
; where both exist, their final names agree, else the names themselves,
; compared as Windows compares file names, code by code with case ignored
; (NSIS's own == takes "ss" for "ß")
!macro same_folder A B
  StrCpy $R6 ${A}
  !insertmacro final_name
  StrCpy $R5 $R6
  StrCpy $R6 ${B}
  !insertmacro final_name
  System::Call 'kernel32::CompareStringOrdinal(t R5, i -1, t R6, i -1, i 1) i .R7'
!macroend

; What the install in $INSTDIR recorded in its uninstall entry, in the
; context set: its Start-menu folder, its PATH entry where it added it, and
; the entry itself.
!macro remove_record
  !insertmacro pages unlink "${MENU}"
  RMDir "${MENU}"
  ReadRegDWORD $1 SHCTX "${ENTRY}" AddedToPath
  ${If} $1 == 1
    ReadRegDWORD $1 SHCTX "${ENTRY}" CreatedPath
    ${If} $1 == 1
      StrCpy $1 made
    ${Else}
      StrCpy $1 kept
    ${EndIf}
    !insertmacro path 'remove $Root "$INSTDIR" $1'
    ${If} $0 != ${PATH_CHANGED}
    ${AndIf} $0 != ${PATH_UNCHANGED}
      DetailPrint "Take $INSTDIR off PATH by hand: search the Start menu for $\"environment variables$\"."
      SetErrorLevel ${PATH_LEFT}
    ${EndIf}
  ${EndIf}
  DeleteRegKey SHCTX "${ENTRY}"
!macroend

Function .onInit
  SetRegView ${REGISTRY_VIEW}
  ; NSIS takes a /D= only where it names a folder in full; any other it
  ; drops, leaving $INSTDIR empty as where none was given, and from one it
  ; takes it drops each "/" (C:\a/b is C:\ab). A folder asked for is the
  ; one used, or none.
  System::Call "kernel32::GetCommandLine() t .r0"
  ClearErrors
  ${WordFind} $0 "/D=" "E#" $1
  ${IfNot} ${Errors}
    ${If} $INSTDIR == ""
      SetErrorLevel ${STOPPED}
      Abort
    ${EndIf}
    ${WordFind} $0 "/D=" "+1}" $1
    ClearErrors
    ${WordFind} $1 "/" "E#" $2
    ${IfNot} ${Errors}
      SetErrorLevel ${STOPPED}
      Abort
    ${EndIf}
  ${EndIf}
  UserInfo::GetAccountType
  Pop $1
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/CurrentUser" $2
  ${If} ${Errors}
  ${AndIf} $1 == "Admin"
    SetShellVarContext all
    StrCpy $Root HKLM
    StrCpy $0 "${PROGRAM_FILES}\${NAME}"
  ${Else}
    SetShellVarContext current
    StrCpy $Root HKCU
    StrCpy $0 "$DOCUMENTS\${NAME}"
  ${EndIf}
  ${If} $INSTDIR == ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

; other_folder ROOT: in $3, the folder the install of the other context,
; ROOT, recorded, or an install of 1.0.0 there in a key of its own
!macro other_folder ROOT
  ReadRegStr $3 ${ROOT} "${ENTRY}" InstallLocation
  ${If} $3 == ""
    ReadRegStr $3 ${ROOT} "${CPACK_KEY}" ""
  ${EndIf}
!macroend

Section
  ; the folder by its one name, which Windows' programs can take
  !insertmacro long_name $INSTDIR
  StrLen $3 $INSTDIR
  ${If} $3 > ${LONGEST_FOLDER}
    DetailPrint "$INSTDIR is longer than ${LONGEST_FOLDER} characters, too long for the programs' files."
    SetErrorLevel ${STOPPED}
    Abort
  ${EndIf}

  ; A folder that the other kind of install holds, or its record names, is
  ; left to it: the two would share one set of files, and each uninstall
  ; would take the other's.
  ${If} $Root == HKLM
    !insertmacro other_folder HKCU
    StrCpy $4 "the user alone"
  ${Else}
    !insertmacro other_folder HKLM
    StrCpy $4 "all users"
  ${EndIf}
  !insertmacro long_name $3
  !insertmacro same_folder $3 $INSTDIR
  ${If} $3 != ""
  ${AndIf} $R7 == 2
    DetailPrint "$INSTDIR holds the programs as installed for $4: uninstall them first, or install into another folder."
    SetErrorLevel ${STOPPED}
    Abort
  ${EndIf}

  ; a folder that cannot be made stops the install before anything changes
  ClearErrors
  SetOutPath $INSTDIR
  ${If} ${Errors}
    DetailPrint "$INSTDIR cannot be made or written to."
    SetErrorLevel ${STOPPED}
    Abort
  ${EndIf}

  ; The install recorded in this context, in this folder or another, is
  ; removed whole first.
  ReadRegStr $3 SHCTX "${ENTRY}" InstallLocation
  ; The installer of 1.0.0, which CPack's own script made, recorded no
  ; InstallLocation: its folder stands in a key of its own, its Start-menu
  ; folder in the entry, and it always put its folder on PATH, which its
  ; uninstaller took off. What is its own goes here, the rest with the
  ; record.
  ${If} $3 == ""
    ReadRegStr $3 SHCTX "${CPACK_KEY}" ""
    ${If} $3 != ""
      ReadRegStr $5 SHCTX "${ENTRY}" StartMenu
      ; (never empty, which would name the menu's top: its own default then)
      ${If} $5 == ""
        StrCpy $5 "${NAME}"
      ${EndIf}
      !insertmacro pages unlink "$SMPROGRAMS\$5"
      Delete "$SMPROGRAMS\$5\Uninstall.lnk"
      RMDir "$SMPROGRAMS\$5"
      WriteRegDWORD SHCTX "${ENTRY}" AddedToPath 1
      DeleteRegKey SHCTX "${CPACK_KEY}"
      DeleteRegKey /ifempty SHCTX "Software\@CPACK_PACKAGE_VENDOR@"
    ${EndIf}
  ${EndIf}
  ${If} $3 != ""
    StrCpy $4 $INSTDIR
    StrCpy $INSTDIR $3
    !insertmacro remove_files
    !insertmacro remove_record
    StrCpy $INSTDIR $4
    SetOutPath $INSTDIR
  ${EndIf}

  ClearErrors
  File /r "@CPACK_TEMPORARY_DIRECTORY@\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  ${If} ${Errors}
    DetailPrint "Not every file could be written to $INSTDIR: the ones that were are removed again."
    !insertmacro remove_files
    SetErrorLevel ${STOPPED}
    Abort
  ${EndIf}

  CreateDirectory "${MENU}"
  !insertmacro pages link "${MENU}"
  WriteRegStr SHCTX "${ENTRY}" DisplayName "${NAME} ${VERSION}"
  WriteRegStr SHCTX "${ENTRY}" DisplayVersion "${VERSION}"
  WriteRegStr SHCTX "${ENTRY}" Publisher "@CPACK_PACKAGE_VENDOR@"
  WriteRegStr SHCTX "${ENTRY}" InstallLocation $INSTDIR
  ; for one user, the uninstaller is told so, as it may be told to install
  ${If} $Root == HKLM
    WriteRegStr SHCTX "${ENTRY}" UninstallString '"$INSTDIR\Uninstall.exe"'
  ${Else}
    WriteRegStr SHCTX "${ENTRY}" UninstallString '"$INSTDIR\Uninstall.exe" /CurrentUser'
  ${EndIf}
  WriteRegStr SHCTX "${ENTRY}" DisplayIcon "$INSTDIR\Uninstall.exe"

  ; what the uninstall is to undo: whether the folder was added to PATH, and
  ; whether the PATH value was made for it
  StrCpy $1 0
  StrCpy $2 0
  !insertmacro path 'add $Root "$INSTDIR"'
  ${Select} $0
  ${Case} ${PATH_CHANGED}
    StrCpy $1 1
  ${Case} ${PATH_MADE}
    StrCpy $1 1
    StrCpy $2 1
  ${Case} ${PATH_UNCHANGED}
    ; PATH held the folder already
  ${CaseElse}
    DetailPrint "Add $INSTDIR to PATH by hand: search the Start menu for $\"environment variables$\"."
    SetErrorLevel ${PATH_LEFT}
  ${EndSelect}
  WriteRegDWORD SHCTX "${ENTRY}" AddedToPath $1
  WriteRegDWORD SHCTX "${ENTRY}" CreatedPath $2
SectionEnd

; The context is the one whose uninstall entry names this folder: for one
; user with /CurrentUser, as that entry's UninstallString has it, else for
; all users where that entry names it, else for the user; with no such
; entry (an uninstaller run again, or a copy), only the files go.
Function un.onInit
  SetRegView ${REGISTRY_VIEW}
  StrCpy $Root ""
  ; started by any name of its folder
  !insertmacro long_name $INSTDIR
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/CurrentUser" $2
  ${If} ${Errors}
    ReadRegStr $0 HKLM "${ENTRY}" InstallLocation
    !insertmacro same_folder $0 $INSTDIR
    ${If} $0 != ""
    ${AndIf} $R7 == 2
      SetShellVarContext all
      StrCpy $Root HKLM
    ${EndIf}
  ${EndIf}
  ${If} $Root == ""
    ReadRegStr $0 HKCU "${ENTRY}" InstallLocation
    !insertmacro same_folder $0 $INSTDIR
    ${If} $0 != ""
    ${AndIf} $R7 == 2
      SetShellVarContext current
      StrCpy $Root HKCU
    ${EndIf}
  ${EndIf}
  ; the folder by the name its install put on PATH
  ${If} $Root != ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

Section Uninstall
  !insertmacro remove_files
  ${If} $Root != ""
    !insertmacro remove_record
  ${EndIf}
SectionEnd
