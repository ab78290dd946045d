; SPDX-License-Identifier: GPL-3.0-or-later
; Part of the installer: .bwp patch files open with Brindlewick and show its icon.
WriteRegStr SHCTX "Software\Classes\.bwp" "" "Brindlewick.PatchFile"
WriteRegStr SHCTX "Software\Classes\Brindlewick.PatchFile" "" "Brindlewick Patch File"
WriteRegStr SHCTX "Software\Classes\Brindlewick.PatchFile\DefaultIcon" "" "$INSTDIR\brindlewick.exe,0"
WriteRegStr SHCTX "Software\Classes\Brindlewick.PatchFile\shell\open\command" "" '"$INSTDIR\brindlewick.exe" "%1"'
; SHCNE_ASSOCCHANGED: Explorer shows the new icon at once.
System::Call "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"
