VERSION 5.00
Begin VB.Form frmItems 
   Caption         =   "Items"
End
Attribute VB_Name = "frmItems"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit
Private WithEvents mItems _
    As CItems
Attribute mItems.VB_VarHelpID = -1
Private WithEvents mOther As CItems, _
    WithEvents mThird As CItems
Attribute mOther.VB_VarHelpID = -1
Attribute mThird.VB_VarHelpID = -1
Private Sub Form_Load()
End Sub
