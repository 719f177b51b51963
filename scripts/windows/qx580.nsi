; The Windows installer of QX580 (NSIS 3). scripts/windows/make-installer passes VERSION, STAGE
; (the folder holding what is installed), OUTFILE, UNINSTALL_LIST (an include file removing exactly
; the staged files and folders, so the uninstaller never removes anything it did not install),
; ICONS (the folder of the .ico files) and PUBLISHER.
; 64-bit only: a 32-bit installer would not see the 64-bit Program Files and registry.
;
; Two ways to install: for all users (Program Files, HKLM, administrator rights) or for the current
; user only ($LOCALAPPDATA\Programs, HKCU, no administrator rights). On the command line /AllUsers
; or /CurrentUser chooses; without either, an earlier installation's way is kept, else all users
; when the installer has administrator rights. An earlier installation is removed by its own
; uninstaller before the files are copied; the users' Documents\QX580 is never touched.
Target amd64-unicode
Unicode true
SetCompressor /SOLID lzma
; Elevation is asked for only when installing for all users (the installer starts itself again).
RequestExecutionLevel user
ManifestDPIAware true
ManifestLongPathAware true
ManifestSupportedOS all

!include "MUI2.nsh"
!include "x64.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "nsDialogs.nsh"

!define APP_NAME "QX580 数显回弹仪"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\QX580"
!define APP_KEY "Software\QX580"

Name "${APP_NAME}"
OutFile "${OUTFILE}"
BrandingText "QX580 ${VERSION}"

!define MUI_ICON "${ICONS}\qx580.ico"
!define MUI_UNICON "${ICONS}\qx580.ico"

VIProductVersion "${VERSION_4}"
VIFileVersion "${VERSION_4}"
VIAddVersionKey /LANG=2052 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=2052 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=2052 "FileDescription" "${APP_NAME} 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "${COPYRIGHT}"

Var AllUsers      ; 1: Program Files and HKLM; 0: the current user only
Var ModeChosen    ; 1 once the command line or an earlier installation decided
Var RadioAll
Var RadioUser
Var OldDir        ; the earlier installation's folder, empty when there is none
Var OldPrjOurs    ; 1 when .prj was ours before the earlier installation was removed

Page custom ModePage ModePageLeave
!define MUI_PAGE_CUSTOMFUNCTION_PRE DirectoryPre
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\qx580.exe"
!define MUI_FINISHPAGE_RUN_TEXT "启动 ${APP_NAME}"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

; Registry roots follow the mode: SHCTX is HKLM for all users and HKCU for the current user.
!macro Set_Mode ALL
  ${If} ${ALL} == 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
!macroend

; A file type opened by the program with a double click (ProgID under SHCTX\Software\Classes).
!macro Register_ProgID PROGID DESCRIPTION ICON
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "${DESCRIPTION}"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\qx580.exe,${ICON}"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\qx580.exe" "%1"'
!macroend

; Removes a file type only while it is still ours: another program may have taken it since.
!macro Unassociate EXT PROGID
  ReadRegStr $0 SHCTX "Software\Classes\${EXT}" ""
  StrCmp $0 "${PROGID}" 0 +2
    DeleteRegKey SHCTX "Software\Classes\${EXT}"
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
!macroend

Function Is_Admin
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
FunctionEnd

; Starts this installer again with administrator rights and the same command line, then ends.
Function Elevate
  ${GetParameters} $1
  ExecShell "runas" "$EXEPATH" "/AllUsers /Elevated $1"
  Quit
FunctionEnd

Function .onInit
  SetRegView 64
  StrCpy $ModeChosen 0
  StrCpy $OldPrjOurs 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
    StrCpy $ModeChosen 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/CurrentUser" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 0
    StrCpy $ModeChosen 1
  ${EndIf}
  ${If} $ModeChosen == 0
    ; An earlier installation's way, the current user's first (it needs no rights).
    ReadRegStr $R1 HKCU "${APP_KEY}" "InstallDir"
    ReadRegStr $R2 HKLM "${APP_KEY}" "InstallDir"
    ${If} $R1 != ""
      StrCpy $AllUsers 0
      StrCpy $ModeChosen 1
    ${ElseIf} $R2 != ""
      StrCpy $AllUsers 1
      StrCpy $ModeChosen 1
    ${Else}
      Call Is_Admin
      StrCpy $AllUsers $0
    ${EndIf}
  ${EndIf}
  ; A silent install decides now; the page decides otherwise.
  ${If} ${Silent}
    Call Mode_Settled
  ${EndIf}
FunctionEnd

; Called once the mode is known: rights, the default folder, the earlier installation.
Function Mode_Settled
  ${If} $AllUsers == 1
    Call Is_Admin
    ${If} $0 == 0
      ${GetParameters} $R0
      ClearErrors
      ${GetOptions} $R0 "/Elevated" $R1
      ${IfNot} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "为所有用户安装需要管理员权限。" /SD IDOK
        SetErrorLevel 740
        Quit
      ${EndIf}
      Call Elevate
    ${EndIf}
  ${EndIf}
  !insertmacro Set_Mode $AllUsers
  ${If} $AllUsers == 1
    ReadRegStr $OldDir HKLM "${APP_KEY}" "InstallDir"
    StrCpy $INSTDIR "$PROGRAMFILES64\QX580"
  ${Else}
    ReadRegStr $OldDir HKCU "${APP_KEY}" "InstallDir"
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\QX580"
  ${EndIf}
  ${If} $OldDir != ""
  ${AndIf} ${FileExists} "$OldDir\uninstall.exe"
    StrCpy $INSTDIR $OldDir
  ${Else}
    StrCpy $OldDir ""
  ${EndIf}
FunctionEnd

Function ModePage
  ${If} $ModeChosen == 1
    Call Mode_Settled
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "安装方式" "选择为哪些用户安装 ${APP_NAME}。"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateRadioButton} 0 10u 100% 12u "为使用这台计算机的所有用户安装（需要管理员权限，安装到 Program Files）"
  Pop $RadioAll
  ${NSD_CreateRadioButton} 0 30u 100% 12u "仅为我安装（无需管理员权限，安装到 $LOCALAPPDATA\Programs）"
  Pop $RadioUser
  ${If} $AllUsers == 1
    ${NSD_Check} $RadioAll
  ${Else}
    ${NSD_Check} $RadioUser
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $RadioAll $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $AllUsers 1
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  Call Mode_Settled
FunctionEnd

Function DirectoryPre
  ; An upgrade goes where the earlier installation is.
  ${If} $OldDir != ""
    Abort
  ${EndIf}
FunctionEnd

; Removes the earlier installation with its own uninstaller, silently and in place, so files
; that this version no longer ships (a DLL, a plugin folder) do not stay behind.
Function Remove_Earlier
  ${If} $OldDir == ""
    Return
  ${EndIf}
  ReadRegStr $0 SHCTX "Software\Classes\.prj" ""
  ${If} $0 == "QX580.Project"
    StrCpy $OldPrjOurs 1
  ${EndIf}
  DetailPrint "删除旧版本：$OldDir"
  CopyFiles /SILENT "$OldDir\uninstall.exe" "$PLUGINSDIR\old-uninstall.exe"
  ExecWait '"$PLUGINSDIR\old-uninstall.exe" /S _?=$OldDir' $0
  Delete "$OldDir\uninstall.exe"
  RMDir "$OldDir"
FunctionEnd

Section "QX580"
  InitPluginsDir
  !insertmacro Set_Mode $AllUsers
  Call Remove_Earlier
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr SHCTX "${APP_KEY}" "InstallDir" "$INSTDIR"

  ; The Start menu entry starts the program in its install folder; its home folder is the
  ; user's Documents\QX580, made on the first start from $INSTDIR\home.
  CreateDirectory "$SMPROGRAMS\${APP_NAME}"
  CreateShortcut "$SMPROGRAMS\${APP_NAME}\${APP_NAME}.lnk" "$INSTDIR\qx580.exe"
  CreateShortcut "$SMPROGRAMS\${APP_NAME}\卸载.lnk" "$INSTDIR\uninstall.exe"

  !insertmacro Register_ProgID "QX580.Project" "QX580 工程文件" 1
  !insertmacro Register_ProgID "QX580.Component" "QX580 构件文件" 2
  WriteRegStr SHCTX "Software\Classes\.cmp" "" "QX580.Component"
  ; .prj is a common extension: it is taken only when free, already ours, or the user agrees.
  ReadRegStr $0 HKCR ".prj" ""
  ${If} $0 == ""
  ${OrIf} $0 == "QX580.Project"
  ${OrIf} $OldPrjOurs == 1
    WriteRegStr SHCTX "Software\Classes\.prj" "" "QX580.Project"
  ${Else}
    MessageBox MB_YESNO|MB_ICONQUESTION "扩展名为 .prj 的文件现在由其他程序（$0）打开。$\r$\n是否改为用 ${APP_NAME} 打开？" /SD IDNO IDNO prj_kept
      WriteRegStr SHCTX "Software\Classes\.prj" "" "QX580.Project"
    prj_kept:
  ${EndIf}
  ; Offered in Explorer's "open with" list either way.
  WriteRegStr SHCTX "Software\Classes\.prj\OpenWithProgids" "QX580.Project" ""
  ; Tells Explorer that file types changed (SHCNE_ASSOCCHANGED).
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\qx580.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The uninstaller's way is where it stands: the current user's installation when HKCU names its
; folder, all users' otherwise.
Function un.onInit
  SetRegView 64
  ReadRegStr $0 HKCU "${APP_KEY}" "InstallDir"
  ${If} $0 == $INSTDIR
    StrCpy $AllUsers 0
  ${Else}
    StrCpy $AllUsers 1
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 != "Admin"
      MessageBox MB_OK|MB_ICONSTOP "此安装是为所有用户的，卸载需要管理员权限。" /SD IDOK
      SetErrorLevel 740
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

; What the "open with" entry left of .prj goes when nothing else is in it: a key of another
; program (a value or a subkey of its own) stays whole.
Function un.Remove_Empty_Prj_Key
  EnumRegValue $0 SHCTX "Software\Classes\.prj\OpenWithProgids" 0
  EnumRegKey $1 SHCTX "Software\Classes\.prj\OpenWithProgids" 0
  ${If} $0 == ""
  ${AndIf} $1 == ""
    DeleteRegKey SHCTX "Software\Classes\.prj\OpenWithProgids"
  ${EndIf}
  ReadRegStr $0 SHCTX "Software\Classes\.prj" ""
  EnumRegValue $1 SHCTX "Software\Classes\.prj" 0
  EnumRegKey $2 SHCTX "Software\Classes\.prj" 0
  ${If} $0 == ""
  ${AndIf} $1 == ""
  ${AndIf} $2 == ""
    DeleteRegKey SHCTX "Software\Classes\.prj"
  ${EndIf}
FunctionEnd

; The users' home folders (Documents\QX580: their curves, templates, settings) are kept.
Section "Uninstall"
  !insertmacro Set_Mode $AllUsers
  Delete "$SMPROGRAMS\${APP_NAME}\${APP_NAME}.lnk"
  Delete "$SMPROGRAMS\${APP_NAME}\卸载.lnk"
  RMDir "$SMPROGRAMS\${APP_NAME}"
  !insertmacro Unassociate ".prj" "QX580.Project"
  !insertmacro Unassociate ".cmp" "QX580.Component"
  DeleteRegValue SHCTX "Software\Classes\.prj\OpenWithProgids" "QX580.Project"
  Call un.Remove_Empty_Prj_Key
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "${APP_KEY}"
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
