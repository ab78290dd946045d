; SPDX-License-Identifier: GPL-3.0-or-later
; Part of the uninstaller: the file type goes (.bwp itself while it still names Brindlewick's), and
; the registry key of the installer.
ReadRegStr $0 SHCTX "Software\Classes\.bwp" ""
StrCmp $0 "Brindlewick.PatchFile" 0 +2
DeleteRegKey SHCTX "Software\Classes\.bwp"
DeleteRegKey SHCTX "Software\Classes\Brindlewick.PatchFile"
System::Call "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"
; The installer's own key (install folder, Start menu folder) under the vendor's: the uninstaller
; would take the inner key only and leave an empty Software\Brindlewick behind.
DeleteRegKey SHCTX "Software\Brindlewick"
