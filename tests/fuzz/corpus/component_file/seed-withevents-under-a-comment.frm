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
' mItems raises Changed whenever mItems gains an item
Private WithEvents mItems As CItems
Attribute mItems.VB_VarHelpID = -1
Private Sub mItems_Changed()
End Sub
