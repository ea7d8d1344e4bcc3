; The Windows installer and its uninstaller (NSIS 3). CPack fills in the
; values between at signs, from CMakeLists.txt and installer.cmake, and
; runs makensis on it.
;
; For an administrator it installs for all users: into Program Files, on
; the system's PATH, with its uninstall entry in HKLM and its Start-menu
; folder in all users' menu. With /CurrentUser, or for a user who is not
; an administrator, it installs for that user alone: into their Documents,
; on their own PATH, with the entry in HKCU and the folder in their own
; menu. Neither changes anything of the other; the uninstaller reads both
; entries to learn which is its own.
;
; The uninstall entry is the record of the install: its folder, and whether
; it added the folder to PATH and made the PATH value. The uninstall undoes
; exactly that, and so does an install before it installs, for every
; install it finds recorded in its own context, by either width, in either
; registry view, in whatever folder: no earlier uninstaller is run. One run
; of the installer or the uninstaller, of either width, goes on at a time.
;
; What NSIS cannot do well, the helper does (helper.cpp), which both
; extract to their plugins folder and never install: it changes PATH (NSIS
; strings hold 1024 characters, and PATH never passes through one), names
; folders, tells two folders apart, finds the install recorded for a
; context, and finds a file of the user's where a file of the install
; would go. It answers in a file, which the macro helper reads into
; $Answer, $Answer2 and $Answer3.

Unicode true
; no file's date stored, so that the same source builds the same installer:
; what it installs is dated when it is installed
SetDateSave off
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include WinMessages.nsh
!include MUI2.nsh
!include x64.nsh

!define NAME "@CPACK_PACKAGE_NAME@"
!define VERSION "@CPACK_PACKAGE_VERSION@"
!define ENTRY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define MENU "$SMPROGRAMS\${NAME}"
; where the installer of 1.0.0 recorded its folder
!define CPACK_KEY "Software\@CPACK_PACKAGE_VENDOR@\${NAME}"
; the exit statuses, as statuses.h states them
!macro status NAME SYMBOL
  !searchparse /file "@CPACK_EXERCISES_STATUSES@" "constexpr int ${NAME} = " ${SYMBOL} ";"
!macroend
!insertmacro status stopped STOPPED
!insertmacro status path_left PATH_LEFT
!insertmacro status helper_done HELPER_DONE
!insertmacro status helper_path_made HELPER_PATH_MADE
!insertmacro status helper_no HELPER_NO
!insertmacro status helper_in_the_way HELPER_IN_THE_WAY
; Windows' programs take paths of 259 characters at most: a folder of 200
; leaves its files' names 58
!define LONGEST_FOLDER 200
; held by the one run of the installer or the uninstaller that goes on, of
; either width, for all the sessions of the machine
!define MUTEX "Global\${NAME} installer"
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

; HKLM or HKCU: the context's PATH and uninstall entry; in the uninstaller
; empty where no entry names its folder
Var Root
; 1 where another run holds the mutex
Var Busy
; 1 where the programs are 64-bit and Windows is not
Var WrongWidth
Var Mutex
Var Waited
; the helper's status and its answer's lines
Var HelperStatus
Var Answer
Var Answer2
Var Answer3
Var AnswerFile
; what the pages say at the end: a line in the header, and the finish page
Var Outcome
Var FinishText
; the folder as the helper's argument (quote), and another folder
Var QuotedFolder
Var QuotedOther
Var Last
; the install recorded for a context: its folder, its registry view, and
; who made it (ours, or stock for the installer of 1.0.0)
Var Recorded
Var RecordedView
Var RecordedBy

!define MUI_PAGE_CUSTOMFUNCTION_PRE skip_when_busy
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "$Outcome"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "$Outcome"
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$FinishText"
!insertmacro MUI_PAGE_FINISH
; (MUI keeps MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT for this page too)
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

; stop WHY: the run stops here with the status 2, saying why
!macro stop WHY
  DetailPrint "${WHY}"
  StrCpy $Outcome "${WHY}"
  SetErrorLevel ${STOPPED}
  Abort
!macroend

; one_at_a_time: $Busy is 1 where another run of the installer or the
; uninstaller holds the mutex, else 0, this run holding it until it ends
; (a mutex whose holder ended without letting it go is this run's too). A
; silent run waits for the other up to ${WAIT_MS} ms, as a script's runs
; follow one another (an uninstaller started with /S hands over to a copy
; of itself, which goes on after it has exited); one with pages says so
; at once.
!define WAIT_MS 30000
!macro one_at_a_time
  System::Call 'kernel32::CreateMutexW(p 0, i 0, t "${MUTEX}") p .s'
  Pop $Mutex
  StrCpy $Waited 0
  ${If} ${Silent}
    StrCpy $Waited ${WAIT_MS}
  ${EndIf}
  System::Call 'kernel32::WaitForSingleObject(p $Mutex, i $Waited) i .s'
  Pop $Waited
  StrCpy $Busy 1
  ${If} $Mutex <> 0
  ${AndIf} $Waited = 0
  ${OrIf} $Waited = 128
    StrCpy $Busy 0
  ${EndIf}
!macroend
!define BUSY "Another run of the ${NAME} installer or uninstaller is going on: let it end, then start this one again."

; quote OUT IN: IN as one argument of a command line, in double quotes, a
; "\" at its end doubled so that it does not take the closing quote
!macro quote OUT IN
  StrCpy ${OUT} ${IN}
  StrCpy $Last ${OUT} 1 -1
  ${If} $Last == "\"
    StrCpy ${OUT} "${OUT}\"
  ${EndIf}
  StrCpy ${OUT} '"${OUT}"'
!macroend

; chomp VAR: VAR without the line's end
!macro chomp VAR
  ${Do}
    StrCpy $Last ${VAR} 1 -1
    ${If} $Last != "$\n"
    ${AndIf} $Last != "$\r"
      ${ExitDo}
    ${EndIf}
    StrCpy ${VAR} ${VAR} -1
  ${Loop}
!macroend

; read_answer: the helper's answer, up to three lines, into $Answer,
; $Answer2 and $Answer3, each empty where the answer has no such line
!macro read_answer_function PREFIX
  Function ${PREFIX}read_answer
    StrCpy $Answer ""
    StrCpy $Answer2 ""
    StrCpy $Answer3 ""
    ClearErrors
    FileOpen $AnswerFile "$PLUGINSDIR\answer" r
    ${IfNot} ${Errors}
      FileReadUTF16LE $AnswerFile $Answer
      FileReadUTF16LE $AnswerFile $Answer2
      FileReadUTF16LE $AnswerFile $Answer3
      FileClose $AnswerFile
    ${EndIf}
    !insertmacro chomp $Answer
    !insertmacro chomp $Answer2
    !insertmacro chomp $Answer3
  FunctionEnd
!macroend
!insertmacro read_answer_function ""
!insertmacro read_answer_function "un."

; helper ARGUMENTS: the helper run, its status in $HelperStatus, its answer
; read (read_answer)
!macro helper ARGUMENTS
  InitPluginsDir
  File "/oname=$PLUGINSDIR\exercises_helper.exe" "@CPACK_EXERCISES_HELPER@"
  Delete "$PLUGINSDIR\answer"
  nsExec::ExecToLog '"$PLUGINSDIR\exercises_helper.exe" "--answer=$PLUGINSDIR\answer" ${ARGUMENTS}'
  Pop $HelperStatus
  !ifdef __UNINSTALL__
    Call un.read_answer
  !else
    Call read_answer
  !endif
!macroend
; path ARGUMENTS: the helper on the context's PATH, and Windows told
!macro path ARGUMENTS
  !insertmacro helper '${ARGUMENTS}'
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
!macroend

; The Start menu's link to each manual page, in FOLDER: pages link makes
; them, pages unlink takes them away. installer.cmake writes a line "page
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

; What the install in $INSTDIR recorded in its uninstall entry, in the
; context and the registry view set: its Start-menu folder, its PATH entry
; where it added it, and the entry itself.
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
    !insertmacro quote $QuotedOther $INSTDIR
    !insertmacro path 'remove $Root $QuotedOther $1'
    ${If} $HelperStatus != ${HELPER_DONE}
    ${AndIf} $HelperStatus != ${HELPER_NO}
      DetailPrint "Take $INSTDIR off PATH by hand: search the Start menu for $\"environment variables$\"."
      SetErrorLevel ${PATH_LEFT}
    ${EndIf}
  ${EndIf}
  DeleteRegKey SHCTX "${ENTRY}"
!macroend

; set_view VIEW: the registry view 32 or 64 set, as VIEW names it
!macro set_view VIEW
  ${If} ${VIEW} == 64
    SetRegView 64
  ${Else}
    SetRegView 32
  ${EndIf}
!macroend

Function .onInit
  SetRegView ${REGISTRY_VIEW}
  !insertmacro one_at_a_time
  ; the 64-bit programs, and the helper, do not run on a 32-bit Windows
  StrCpy $WrongWidth 0
!if "@CPACK_SYSTEM_NAME@" == "windows-x64"
  ${IfNot} ${RunningX64}
    StrCpy $WrongWidth 1
  ${EndIf}
!endif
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

; while another run goes on, or on a Windows that cannot run the
; programs, the folder is not asked for: the install stops at once, saying
; why
Function skip_when_busy
  ${If} $Busy == 1
  ${OrIf} $WrongWidth == 1
    Abort
  ${EndIf}
FunctionEnd

Var Installing
; take_record: the helper's answer to "recorded" kept as $Recorded,
; $RecordedView and $RecordedBy
!macro take_record
  StrCpy $Recorded $Answer
  StrCpy $RecordedView $Answer2
  StrCpy $RecordedBy $Answer3
!macroend
Var OtherRoot
Var OtherUsers
Var Ours
Var Size
Var Tries

; forget_record: the install recorded as $Recorded, $RecordedView and
; $RecordedBy removed whole: its files, its Start-menu folder, its PATH
; entry and its record
!macro forget_record
  !insertmacro set_view $RecordedView
  ; The installer of 1.0.0, which CPack's own script made, recorded its
  ; folder in a key of its own, its Start-menu folder in the entry, and it
  ; always put its folder on PATH, which its uninstaller took off. What is
  ; its own goes here, the rest with the record.
  ${If} $RecordedBy == stock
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
  StrCpy $Installing $INSTDIR
  StrCpy $INSTDIR $Recorded
  ; its files, where its folder still holds its uninstaller: a folder
  ; deleted by hand, and maybe made again for files of the user's, holds
  ; nothing of the install's, and nothing in it is touched
  ${If} ${FileExists} "$INSTDIR\Uninstall.exe"
    !insertmacro remove_files
  ${EndIf}
  !insertmacro remove_record
  StrCpy $INSTDIR $Installing
  SetRegView ${REGISTRY_VIEW}
!macroend

Section
  ${If} $Busy == 1
    !insertmacro stop "${BUSY}"
  ${EndIf}
  ${If} $WrongWidth == 1
    !insertmacro stop "These are the 64-bit programs, which this 32-bit Windows cannot run: take the x86 installer."
  ${EndIf}

  ; the folder by its one name, which Windows' programs can take
  !insertmacro quote $QuotedFolder $INSTDIR
  !insertmacro helper 'name $QuotedFolder'
  ${If} $HelperStatus != ${HELPER_DONE}
    !insertmacro stop "$INSTDIR cannot be named in full."
  ${EndIf}
  StrCpy $INSTDIR $Answer
  StrLen $3 $INSTDIR
  ${If} $3 > ${LONGEST_FOLDER}
    !insertmacro stop "$INSTDIR is longer than ${LONGEST_FOLDER} characters, too long for the programs' files."
  ${EndIf}
  !insertmacro quote $QuotedFolder $INSTDIR

  ; A folder that the other kind of install holds, or its record names, is
  ; left to it: the two would share one set of files, and each uninstall
  ; would take the other's.
  ${If} $Root == HKLM
    StrCpy $OtherRoot HKCU
    StrCpy $OtherUsers "the user alone"
  ${Else}
    StrCpy $OtherRoot HKLM
    StrCpy $OtherUsers "all users"
  ${EndIf}
  !insertmacro helper 'recorded $OtherRoot'
  ${If} $HelperStatus == ${HELPER_DONE}
    !insertmacro quote $QuotedOther $Answer
    !insertmacro helper 'same $QuotedOther $QuotedFolder'
    ${If} $HelperStatus == ${HELPER_DONE}
      !insertmacro stop "$INSTDIR holds the programs as installed for $OtherUsers: uninstall them first, or install into another folder."
    ${EndIf}
  ${EndIf}

  ; The files as they will be installed, in the plugins folder first: a
  ; file of the user's where one of them goes stops the install, unless
  ; the folder is that of the install recorded in this context, whose
  ; files those are, and still holds its uninstaller (a folder deleted by
  ; hand and made again holds the user's files alone).
  StrCpy $Ours 0
  !insertmacro helper 'recorded $Root'
  ${If} $HelperStatus == ${HELPER_DONE}
    !insertmacro quote $QuotedOther $Answer
    !insertmacro helper 'same $QuotedOther $QuotedFolder'
    ${If} $HelperStatus == ${HELPER_DONE}
    ${AndIf} ${FileExists} "$INSTDIR\Uninstall.exe"
      StrCpy $Ours 1
    ${EndIf}
  ${EndIf}
  ClearErrors
  SetOutPath "$PLUGINSDIR\files"
  File /r "@CPACK_TEMPORARY_DIRECTORY@\*.*"
  WriteUninstaller "$PLUGINSDIR\files\Uninstall.exe"
  ${If} ${Errors}
    !insertmacro stop "The programs' files cannot be unpacked into $PLUGINSDIR."
  ${EndIf}
  ${GetSize} "$PLUGINSDIR\files" "/S=0K" $Size $0 $1
  ${If} $Ours == 0
    !insertmacro helper 'files "$PLUGINSDIR\files" $QuotedFolder'
    ${If} $HelperStatus == ${HELPER_IN_THE_WAY}
      !insertmacro stop "$INSTDIR holds a file of yours, $Answer, where the install would write its own: move it, or install into another folder."
    ${ElseIf} $HelperStatus != ${HELPER_DONE}
      !insertmacro stop "$INSTDIR cannot be looked into."
    ${EndIf}
  ${EndIf}

  ; a folder that cannot be made stops the install before anything changes
  ClearErrors
  SetOutPath $INSTDIR
  ${If} ${Errors}
    !insertmacro stop "$INSTDIR cannot be made or written to."
  ${EndIf}

  ; Every install recorded in this context, in this folder or another, in
  ; either view, is removed whole first.
  StrCpy $Tries 0
  ${Do}
    !insertmacro helper 'recorded $Root'
    ${If} $HelperStatus != ${HELPER_DONE}
      ${ExitDo}
    ${EndIf}
    !insertmacro take_record
    IntOp $Tries $Tries + 1
    ${If} $Tries > 4
      DetailPrint "The install recorded in $Recorded cannot be removed."
      ${ExitDo}
    ${EndIf}
    !insertmacro forget_record
  ${Loop}
  SetOutPath $INSTDIR

  ClearErrors
  File /r "@CPACK_TEMPORARY_DIRECTORY@\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  ${If} ${Errors}
    !insertmacro remove_files
    !insertmacro stop "Not every file could be written to $INSTDIR: the ones that were are removed again."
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
  ; what Settings shows: the size in KiB, and no Modify or Repair, which
  ; the installer does not have
  WriteRegDWORD SHCTX "${ENTRY}" EstimatedSize $Size
  WriteRegDWORD SHCTX "${ENTRY}" NoModify 1
  WriteRegDWORD SHCTX "${ENTRY}" NoRepair 1

  ; what the uninstall is to undo: whether the folder was added to PATH, and
  ; whether the PATH value was made for it
  StrCpy $1 0
  StrCpy $2 0
  StrCpy $Outcome "The programs are installed, and a window opened now finds them by name."
  StrCpy $FinishText "${NAME} ${VERSION} is installed in $INSTDIR, on PATH: a cmd or PowerShell window opened now finds its programs by name."
  !insertmacro path 'add $Root $QuotedFolder'
  ${Select} $HelperStatus
  ${Case} ${HELPER_DONE}
    StrCpy $1 1
  ${Case} ${HELPER_PATH_MADE}
    StrCpy $1 1
    StrCpy $2 1
  ${Case} ${HELPER_NO}
    ; PATH held the folder already
  ${CaseElse}
    StrCpy $Outcome "The programs are installed, but PATH was left as it was: $Answer."
    StrCpy $FinishText "${NAME} ${VERSION} is installed in $INSTDIR, but PATH was left as it was: $Answer. Add the folder to PATH by hand: search the Start menu for $\"environment variables$\", then Environment Variables, Path, Edit, New."
    DetailPrint "Add $INSTDIR to PATH by hand: search the Start menu for $\"environment variables$\"."
    SetErrorLevel ${PATH_LEFT}
  ${EndSelect}
  WriteRegDWORD SHCTX "${ENTRY}" AddedToPath $1
  WriteRegDWORD SHCTX "${ENTRY}" CreatedPath $2
SectionEnd

; The context is the one whose uninstall entry, in either view, names this
; folder: for one user with /CurrentUser, as that entry's UninstallString
; has it, else for all users where that entry names it, else for the user;
; with no such entry (an uninstaller run again, or a copy), only the files
; go.
; own_record ROOT: where the install recorded for ROOT, in either view, is
; ours and in this folder, $Root becomes ROOT, $INSTDIR the folder by the
; name that install recorded (and put on PATH), and its view is set
!macro own_record ROOT
  !insertmacro helper 'recorded ${ROOT}'
  ${If} $HelperStatus == ${HELPER_DONE}
  ${AndIf} $Answer3 == ours
    !insertmacro take_record
    !insertmacro quote $QuotedOther $Recorded
    !insertmacro helper 'same $QuotedOther $QuotedFolder'
    ${If} $HelperStatus == ${HELPER_DONE}
      StrCpy $Root ${ROOT}
      StrCpy $INSTDIR $Recorded
      !insertmacro set_view $RecordedView
    ${EndIf}
  ${EndIf}
!macroend

Function un.onInit
  SetRegView ${REGISTRY_VIEW}
  StrCpy $Root ""
  !insertmacro one_at_a_time
  ${If} $Busy == 1
    Return
  ${EndIf}
  ; started by any name of its folder
  !insertmacro quote $QuotedFolder $INSTDIR
  !insertmacro helper 'name $QuotedFolder'
  ${If} $HelperStatus == ${HELPER_DONE}
    StrCpy $INSTDIR $Answer
  ${EndIf}
  !insertmacro quote $QuotedFolder $INSTDIR
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/CurrentUser" $2
  ${If} ${Errors}
    !insertmacro own_record HKLM
    ${If} $Root != ""
      SetShellVarContext all
    ${EndIf}
  ${EndIf}
  ${If} $Root == ""
    !insertmacro own_record HKCU
    ${If} $Root != ""
      SetShellVarContext current
    ${EndIf}
  ${EndIf}
FunctionEnd

Section Uninstall
  ${If} $Busy == 1
    !insertmacro stop "${BUSY}"
  ${EndIf}
  !insertmacro remove_files
  ${If} $Root != ""
    !insertmacro remove_record
  ${EndIf}
SectionEnd
