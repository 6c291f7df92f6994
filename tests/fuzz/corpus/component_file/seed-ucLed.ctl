VERSION 5.00
Begin VB.UserControl ucLed 
   ClientHeight    =   480
   ClientLeft      =   0
   ClientTop       =   0
   ClientWidth     =   480
   ScaleHeight     =   480
   ScaleWidth      =   480
   Begin VB.Shape shpLed 
      BackColor       =   &H0000FF00&
      BackStyle       =   1  'Opaque
      Height          =   360
      Left            =   60
      Shape           =   3  'Circle
      Top             =   60
      Width           =   360
   End
   Begin VB.Timer tmrBlink 
      Enabled         =   0   'False
      Interval        =   500
      Left            =   0
      Top             =   0
   End
End
Attribute VB_Name = "ucLed"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = True
Attribute VB_PredeclaredId = False
Attribute VB_Exposed = False
Option Explicit

Public Event Blinked()

Private mOn As Boolean

Public Property Get Blinking() As Boolean
    Blinking = tmrBlink.Enabled
End Property

Public Property Let Blinking(ByVal Value As Boolean)
    tmrBlink.Enabled = Value
    PropertyChanged "Blinking"
End Property

Private Sub tmrBlink_Timer()
    mOn = Not mOn
    shpLed.BackColor = IIf(mOn, vbGreen, vbBlack)
    RaiseEvent Blinked
End Sub

Private Sub UserControl_ReadProperties(PropBag As PropertyBag)
    Blinking = PropBag.ReadProperty("Blinking", False)
End Sub

Private Sub UserControl_WriteProperties(PropBag As PropertyBag)
    PropBag.WriteProperty "Blinking", Blinking, False
End Sub
