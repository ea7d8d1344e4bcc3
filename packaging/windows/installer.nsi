; The Windows installer (NSIS 3). CPack fills in the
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
; The uninstaller, Uninstall.exe in the install's folder, is a program of
; the project's own (uninstaller.cpp), not NSIS's: it runs where it lies
; until the whole uninstall has ended, with the uninstall's status, and
; hands over to no copy of itself.
;
; What a run does to the machine, and in what order, is the helper's
; (helper.cpp, with plan.h and machine.h), which the installer extracts
; to its plugins folder and never installs: it records the install in its
; uninstall entry before it changes anything, marked incomplete until the
; end, with the hash of every file it writes; it takes away every earlier
; install of the context, of either width, in either registry view,
; first; it changes PATH (NSIS strings hold 1024 characters, and PATH
; never passes through one), writes and removes the files and the Start
; menu's links. A run stopped anywhere leaves a record that the next run
; finishes or undoes. The script keeps the pages, the questions NSIS asks
; of the command line, and one run of the installer or the uninstaller at
; a time, of either width. The helper answers in a file, which the macro
; helper reads into $Answer, $Answer2 and $Answer3.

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
; the uninstaller's name in the install's folder (uninstaller.cpp)
!define UNINSTALLER "Uninstall.exe"
; where the installer of 1.0.0 recorded its folder
!define CPACK_KEY "Software\@CPACK_PACKAGE_VENDOR@\${NAME}"
; the exit statuses, and how long a silent run waits for another, as
; statuses.h states them
!macro status NAME SYMBOL
  !searchparse /file "@CPACK_EXERCISES_STATUSES@" "constexpr int ${NAME} = " ${SYMBOL} ";"
!macroend
!insertmacro status stopped STOPPED
!insertmacro status path_left PATH_LEFT
!insertmacro status helper_done HELPER_DONE
!insertmacro status helper_path_made HELPER_PATH_MADE
!insertmacro status helper_no HELPER_NO
!insertmacro status helper_in_the_way HELPER_IN_THE_WAY
!insertmacro status helper_failed HELPER_FAILED
!insertmacro status restart RESTART
!searchparse /file "@CPACK_EXERCISES_STATUSES@" "constexpr unsigned long wait_ms = " WAIT_MS ";"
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

; HKLM or HKCU: the context's PATH and uninstall entry
Var Root
; 1 where another run holds the mutex
Var Busy
; 1 where the programs are 64-bit and Windows is not
Var WrongWidth
Var Mutex
Var Waited
; the helper's status, its starts, and its answer's lines
Var HelperStatus
Var Starts
Var Answer
Var Answer2
Var Answer3
Var AnswerFile
; what the pages say at the end: a line in the header, and the finish page
Var Outcome
Var FinishTitle
Var FinishText
; the folder as the helper's argument (quote), and another folder
Var QuotedFolder
Var QuotedOther
Var Last

!define MUI_PAGE_CUSTOMFUNCTION_PRE skip_when_busy
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "$Outcome"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "$Outcome"
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "$FinishTitle"
!define MUI_FINISHPAGE_TEXT "$FinishText"
!insertmacro MUI_PAGE_FINISH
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
; silent run waits for the other up to ${WAIT_MS} ms, as where a script
; starts one while a run started by hand goes on; one with pages says so
; at once.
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
Function read_answer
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

; helper ARGUMENTS: the helper run, its status in $HelperStatus, its answer
; read (read_answer). Where Windows did not start it at all (nsExec's
; "error": Wine has been seen to fail so, at random, on a loaded machine),
; it never ran, and is started again, twice at most.
!macro helper ARGUMENTS
  InitPluginsDir
  File "/oname=$PLUGINSDIR\exercises_helper.exe" "@CPACK_EXERCISES_HELPER@"
  StrCpy $Starts 0
  ${Do}
    Delete "$PLUGINSDIR\answer"
    nsExec::ExecToLog '"$PLUGINSDIR\exercises_helper.exe" "--answer=$PLUGINSDIR\answer" ${ARGUMENTS}'
    Pop $HelperStatus
    IntOp $Starts $Starts + 1
    ${If} $HelperStatus != error
    ${OrIf} $Starts >= 3
      ${ExitDo}
    ${EndIf}
    DetailPrint "The helper could not be started: it is started again."
  ${Loop}
  Call read_answer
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

; while another run goes on, or on a Windows that cannot run the programs,
; the folder is not asked for: the install stops at once, saying why
Function skip_when_busy
  ${If} $Busy == 1
  ${OrIf} $WrongWidth == 1
    Abort
  ${EndIf}
FunctionEnd

Var OtherRoot
Var OtherUsers

; stage: this installer's files, as an install writes them, unpacked into
; $PLUGINSDIR\files, the uninstaller among them
!macro stage
  ClearErrors
  SetOutPath "$PLUGINSDIR\files"
  File /r "@CPACK_TEMPORARY_DIRECTORY@\*.*"
  File "/oname=$PLUGINSDIR\files\${UNINSTALLER}" "@CPACK_EXERCISES_UNINSTALLER@"
  ; (the helper removes folders, which Windows does not while they are a
  ; program's current one)
  SetOutPath $TEMP
  ${If} ${Errors}
  ${OrIfNot} ${FileExists} "$PLUGINSDIR\files\${UNINSTALLER}"
    !insertmacro stop "The programs' files cannot be unpacked into $PLUGINSDIR."
  ${EndIf}
!macroend

; carried_out WHAT: the statuses of the helper's install or uninstall as
; the run's: PATH left as it was, or a file in use to go at the next
; restart, said in the details, the header and the finish page
!macro carried_out WHAT
  ${If} $Answer == left
    DetailPrint "Take $INSTDIR off PATH, or add it, by hand: search the Start menu for $\"environment variables$\"."
    SetErrorLevel ${PATH_LEFT}
  ${ElseIf} $Answer3 == restart
    SetErrorLevel ${RESTART}
  ${EndIf}
  ${If} $Answer3 == restart
    DetailPrint "A program of the install was running: its file goes at the next restart."
    StrCpy $Outcome "${WHAT} A program of the install was running: its file goes when Windows next restarts."
    StrCpy $FinishText "$FinishText$\r$\n$\r$\nA program of the install was running: its file goes when Windows next restarts."
  ${EndIf}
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
  ${If} $Answer2 == redirected
    !insertmacro stop "$Answer is a folder that Windows shows 32-bit programs elsewhere: install into another folder."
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

  ; a folder that cannot be made stops the install before anything changes
  ; (the helper makes it, and takes it away where it stays empty)
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    ClearErrors
    CreateDirectory $INSTDIR
    ${If} ${Errors}
      !insertmacro stop "$INSTDIR cannot be made or written to."
    ${EndIf}
    RMDir $INSTDIR
  ${EndIf}

  !insertmacro stage
  StrCpy $FinishTitle "${NAME} ${VERSION} is installed"
  StrCpy $Outcome "The programs are installed, and a window opened now finds them by name."
  StrCpy $FinishText "${NAME} ${VERSION} is installed in $INSTDIR, on PATH: a cmd or PowerShell window opened now finds its programs by name."
  !insertmacro helper 'install $Root ${REGISTRY_VIEW} $QuotedFolder "$PLUGINSDIR\files" "${MENU}"'
  ${If} $HelperStatus == ${HELPER_IN_THE_WAY}
    !insertmacro stop "$INSTDIR holds a file of yours, $Answer, where the install would write its own: move it, or install into another folder."
  ${ElseIf} $HelperStatus != ${HELPER_DONE}
    !insertmacro stop "$Answer could not be written: nothing of the programs is installed."
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${If} $Answer == left
    StrCpy $Outcome "The programs are installed, but PATH was left as it was: $Answer2."
    StrCpy $FinishText "${NAME} ${VERSION} is installed in $INSTDIR, but PATH was left as it was: $Answer2. Add the folder to PATH by hand: search the Start menu for $\"environment variables$\", then Environment Variables, Path, Edit, New."
  ${EndIf}
  !insertmacro carried_out "The programs are installed."
SectionEnd
