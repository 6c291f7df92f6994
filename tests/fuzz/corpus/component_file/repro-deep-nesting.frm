VERSION 5.00
Begin VB.Form frmDeep 
Begin VB.PictureBox p0 
Begin VB.PictureBox p1 
Begin VB.PictureBox p2 
Begin VB.PictureBox p3 
Begin VB.PictureBox p4 
Begin VB.PictureBox p5 
Begin VB.PictureBox p6 
Begin VB.PictureBox p7 
Begin VB.PictureBox p8 
Begin VB.PictureBox p9 
Begin VB.PictureBox p10 
Begin VB.PictureBox p11 
Begin VB.PictureBox p12 
Begin VB.PictureBox p13 
Begin VB.PictureBox p14 
Begin VB.PictureBox p15 
Begin VB.PictureBox p16 
Begin VB.PictureBox p17 
Begin VB.PictureBox p18 
Begin VB.PictureBox p19 
Begin VB.PictureBox p20 
Begin VB.PictureBox p21 
Begin VB.PictureBox p22 
Begin VB.PictureBox p23 
Begin VB.PictureBox p24 
Begin VB.PictureBox p25 
Begin VB.PictureBox p26 
Begin VB.PictureBox p27 
Begin VB.PictureBox p28 
Begin VB.PictureBox p29 
Begin VB.PictureBox p30 
Begin VB.PictureBox p31 
Begin VB.PictureBox p32 
Begin VB.PictureBox p33 
Begin VB.PictureBox p34 
Begin VB.PictureBox p35 
Begin VB.PictureBox p36 
Begin VB.PictureBox p37 
Begin VB.PictureBox p38 
Begin VB.PictureBox p39 
Begin VB.PictureBox p40 
Begin VB.PictureBox p41 
Begin VB.PictureBox p42 
Begin VB.PictureBox p43 
Begin VB.PictureBox p44 
Begin VB.PictureBox p45 
Begin VB.PictureBox p46 
Begin VB.PictureBox p47 
Begin VB.PictureBox p48 
Begin VB.PictureBox p49 
Begin VB.PictureBox p50 
Begin VB.PictureBox p51 
Begin VB.PictureBox p52 
Begin VB.PictureBox p53 
Begin VB.PictureBox p54 
Begin VB.PictureBox p55 
Begin VB.PictureBox p56 
Begin VB.PictureBox p57 
Begin VB.PictureBox p58 
Begin VB.PictureBox p59 
Begin VB.PictureBox p60 
Begin VB.PictureBox p61 
Begin VB.PictureBox p62 
Begin VB.PictureBox p63 
Begin VB.PictureBox p64 
Begin VB.PictureBox p65 
Begin VB.PictureBox p66 
Begin VB.PictureBox p67 
Begin VB.PictureBox p68 
Begin VB.PictureBox p69 
Begin VB.PictureBox p70 
Begin VB.PictureBox p71 
Begin VB.PictureBox p72 
Begin VB.PictureBox p73 
Begin VB.PictureBox p74 
Begin VB.PictureBox p75 
Begin VB.PictureBox p76 
Begin VB.PictureBox p77 
Begin VB.PictureBox p78 
Begin VB.PictureBox p79 
Begin VB.PictureBox p80 
Begin VB.PictureBox p81 
Begin VB.PictureBox p82 
Begin VB.PictureBox p83 
Begin VB.PictureBox p84 
Begin VB.PictureBox p85 
Begin VB.PictureBox p86 
Begin VB.PictureBox p87 
Begin VB.PictureBox p88 
Begin VB.PictureBox p89 
Begin VB.PictureBox p90 
Begin VB.PictureBox p91 
Begin VB.PictureBox p92 
Begin VB.PictureBox p93 
Begin VB.PictureBox p94 
Begin VB.PictureBox p95 
Begin VB.PictureBox p96 
Begin VB.PictureBox p97 
Begin VB.PictureBox p98 
Begin VB.PictureBox p99 
Begin VB.PictureBox p100 
Begin VB.PictureBox p101 
Begin VB.PictureBox p102 
Begin VB.PictureBox p103 
Begin VB.PictureBox p104 
Begin VB.PictureBox p105 
Begin VB.PictureBox p106 
Begin VB.PictureBox p107 
Begin VB.PictureBox p108 
Begin VB.PictureBox p109 
Begin VB.PictureBox p110 
Begin VB.PictureBox p111 
Begin VB.PictureBox p112 
Begin VB.PictureBox p113 
Begin VB.PictureBox p114 
Begin VB.PictureBox p115 
Begin VB.PictureBox p116 
Begin VB.PictureBox p117 
Begin VB.PictureBox p118 
Begin VB.PictureBox p119 
Begin VB.PictureBox p120 
Begin VB.PictureBox p121 
Begin VB.PictureBox p122 
Begin VB.PictureBox p123 
Begin VB.PictureBox p124 
Begin VB.PictureBox p125 
Begin VB.PictureBox p126 
Begin VB.PictureBox p127 
Begin VB.PictureBox p128 
Begin VB.PictureBox p129 
Begin VB.PictureBox p130 
Begin VB.PictureBox p131 
Begin VB.PictureBox p132 
Begin VB.PictureBox p133 
Begin VB.PictureBox p134 
Begin VB.PictureBox p135 
Begin VB.PictureBox p136 
Begin VB.PictureBox p137 
Begin VB.PictureBox p138 
Begin VB.PictureBox p139 
Begin VB.PictureBox p140 
Begin VB.PictureBox p141 
Begin VB.PictureBox p142 
Begin VB.PictureBox p143 
Begin VB.PictureBox p144 
Begin VB.PictureBox p145 
Begin VB.PictureBox p146 
Begin VB.PictureBox p147 
Begin VB.PictureBox p148 
Begin VB.PictureBox p149 
Begin VB.PictureBox p150 
Begin VB.PictureBox p151 
Begin VB.PictureBox p152 
Begin VB.PictureBox p153 
Begin VB.PictureBox p154 
Begin VB.PictureBox p155 
Begin VB.PictureBox p156 
Begin VB.PictureBox p157 
Begin VB.PictureBox p158 
Begin VB.PictureBox p159 
Begin VB.PictureBox p160 
Begin VB.PictureBox p161 
Begin VB.PictureBox p162 
Begin VB.PictureBox p163 
Begin VB.PictureBox p164 
Begin VB.PictureBox p165 
Begin VB.PictureBox p166 
Begin VB.PictureBox p167 
Begin VB.PictureBox p168 
Begin VB.PictureBox p169 
Begin VB.PictureBox p170 
Begin VB.PictureBox p171 
Begin VB.PictureBox p172 
Begin VB.PictureBox p173 
Begin VB.PictureBox p174 
Begin VB.PictureBox p175 
Begin VB.PictureBox p176 
Begin VB.PictureBox p177 
Begin VB.PictureBox p178 
Begin VB.PictureBox p179 
Begin VB.PictureBox p180 
Begin VB.PictureBox p181 
Begin VB.PictureBox p182 
Begin VB.PictureBox p183 
Begin VB.PictureBox p184 
Begin VB.PictureBox p185 
Begin VB.PictureBox p186 
Begin VB.PictureBox p187 
Begin VB.PictureBox p188 
Begin VB.PictureBox p189 
Begin VB.PictureBox p190 
Begin VB.PictureBox p191 
Begin VB.PictureBox p192 
Begin VB.PictureBox p193 
Begin VB.PictureBox p194 
Begin VB.PictureBox p195 
Begin VB.PictureBox p196 
Begin VB.PictureBox p197 
Begin VB.PictureBox p198 
Begin VB.PictureBox p199 
Begin VB.PictureBox p200 
Begin VB.PictureBox p201 
Begin VB.PictureBox p202 
Begin VB.PictureBox p203 
Begin VB.PictureBox p204 
Begin VB.PictureBox p205 
Begin VB.PictureBox p206 
Begin VB.PictureBox p207 
Begin VB.PictureBox p208 
Begin VB.PictureBox p209 
Begin VB.PictureBox p210 
Begin VB.PictureBox p211 
Begin VB.PictureBox p212 
Begin VB.PictureBox p213 
Begin VB.PictureBox p214 
Begin VB.PictureBox p215 
Begin VB.PictureBox p216 
Begin VB.PictureBox p217 
Begin VB.PictureBox p218 
Begin VB.PictureBox p219 
Begin VB.PictureBox p220 
Begin VB.PictureBox p221 
Begin VB.PictureBox p222 
Begin VB.PictureBox p223 
Begin VB.PictureBox p224 
Begin VB.PictureBox p225 
Begin VB.PictureBox p226 
Begin VB.PictureBox p227 
Begin VB.PictureBox p228 
Begin VB.PictureBox p229 
Begin VB.PictureBox p230 
Begin VB.PictureBox p231 
Begin VB.PictureBox p232 
Begin VB.PictureBox p233 
Begin VB.PictureBox p234 
Begin VB.PictureBox p235 
Begin VB.PictureBox p236 
Begin VB.PictureBox p237 
Begin VB.PictureBox p238 
Begin VB.PictureBox p239 
Begin VB.PictureBox p240 
Begin VB.PictureBox p241 
Begin VB.PictureBox p242 
Begin VB.PictureBox p243 
Begin VB.PictureBox p244 
Begin VB.PictureBox p245 
Begin VB.PictureBox p246 
Begin VB.PictureBox p247 
Begin VB.PictureBox p248 
Begin VB.PictureBox p249 
Begin VB.PictureBox p250 
Begin VB.PictureBox p251 
Begin VB.PictureBox p252 
Begin VB.PictureBox p253 
Begin VB.PictureBox p254 
Begin VB.PictureBox p255 
Begin VB.PictureBox p256 
Begin VB.PictureBox p257 
Begin VB.PictureBox p258 
Begin VB.PictureBox p259 
Begin VB.PictureBox p260 
Begin VB.PictureBox p261 
Begin VB.PictureBox p262 
Begin VB.PictureBox p263 
Begin VB.PictureBox p264 
Begin VB.PictureBox p265 
Begin VB.PictureBox p266 
Begin VB.PictureBox p267 
Begin VB.PictureBox p268 
Begin VB.PictureBox p269 
Begin VB.PictureBox p270 
Begin VB.PictureBox p271 
Begin VB.PictureBox p272 
Begin VB.PictureBox p273 
Begin VB.PictureBox p274 
Begin VB.PictureBox p275 
Begin VB.PictureBox p276 
Begin VB.PictureBox p277 
Begin VB.PictureBox p278 
Begin VB.PictureBox p279 
Begin VB.PictureBox p280 
Begin VB.PictureBox p281 
Begin VB.PictureBox p282 
Begin VB.PictureBox p283 
Begin VB.PictureBox p284 
Begin VB.PictureBox p285 
Begin VB.PictureBox p286 
Begin VB.PictureBox p287 
Begin VB.PictureBox p288 
Begin VB.PictureBox p289 
Begin VB.PictureBox p290 
Begin VB.PictureBox p291 
Begin VB.PictureBox p292 
Begin VB.PictureBox p293 
Begin VB.PictureBox p294 
Begin VB.PictureBox p295 
Begin VB.PictureBox p296 
Begin VB.PictureBox p297 
Begin VB.PictureBox p298 
Begin VB.PictureBox p299 
Begin VB.PictureBox p300 
Begin VB.PictureBox p301 
Begin VB.PictureBox p302 
Begin VB.PictureBox p303 
Begin VB.PictureBox p304 
Begin VB.PictureBox p305 
Begin VB.PictureBox p306 
Begin VB.PictureBox p307 
Begin VB.PictureBox p308 
Begin VB.PictureBox p309 
Begin VB.PictureBox p310 
Begin VB.PictureBox p311 
Begin VB.PictureBox p312 
Begin VB.PictureBox p313 
Begin VB.PictureBox p314 
Begin VB.PictureBox p315 
Begin VB.PictureBox p316 
Begin VB.PictureBox p317 
Begin VB.PictureBox p318 
Begin VB.PictureBox p319 
Begin VB.PictureBox p320 
Begin VB.PictureBox p321 
Begin VB.PictureBox p322 
Begin VB.PictureBox p323 
Begin VB.PictureBox p324 
Begin VB.PictureBox p325 
Begin VB.PictureBox p326 
Begin VB.PictureBox p327 
Begin VB.PictureBox p328 
Begin VB.PictureBox p329 
Begin VB.PictureBox p330 
Begin VB.PictureBox p331 
Begin VB.PictureBox p332 
Begin VB.PictureBox p333 
Begin VB.PictureBox p334 
Begin VB.PictureBox p335 
Begin VB.PictureBox p336 
Begin VB.PictureBox p337 
Begin VB.PictureBox p338 
Begin VB.PictureBox p339 
Begin VB.PictureBox p340 
Begin VB.PictureBox p341 
Begin VB.PictureBox p342 
Begin VB.PictureBox p343 
Begin VB.PictureBox p344 
Begin VB.PictureBox p345 
Begin VB.PictureBox p346 
Begin VB.PictureBox p347 
Begin VB.PictureBox p348 
Begin VB.PictureBox p349 
Begin VB.PictureBox p350 
Begin VB.PictureBox p351 
Begin VB.PictureBox p352 
Begin VB.PictureBox p353 
Begin VB.PictureBox p354 
Begin VB.PictureBox p355 
Begin VB.PictureBox p356 
Begin VB.PictureBox p357 
Begin VB.PictureBox p358 
Begin VB.PictureBox p359 
Begin VB.PictureBox p360 
Begin VB.PictureBox p361 
Begin VB.PictureBox p362 
Begin VB.PictureBox p363 
Begin VB.PictureBox p364 
Begin VB.PictureBox p365 
Begin VB.PictureBox p366 
Begin VB.PictureBox p367 
Begin VB.PictureBox p368 
Begin VB.PictureBox p369 
Begin VB.PictureBox p370 
Begin VB.PictureBox p371 
Begin VB.PictureBox p372 
Begin VB.PictureBox p373 
Begin VB.PictureBox p374 
Begin VB.PictureBox p375 
Begin VB.PictureBox p376 
Begin VB.PictureBox p377 
Begin VB.PictureBox p378 
Begin VB.PictureBox p379 
Begin VB.PictureBox p380 
Begin VB.PictureBox p381 
Begin VB.PictureBox p382 
Begin VB.PictureBox p383 
Begin VB.PictureBox p384 
Begin VB.PictureBox p385 
Begin VB.PictureBox p386 
Begin VB.PictureBox p387 
Begin VB.PictureBox p388 
Begin VB.PictureBox p389 
Begin VB.PictureBox p390 
Begin VB.PictureBox p391 
Begin VB.PictureBox p392 
Begin VB.PictureBox p393 
Begin VB.PictureBox p394 
Begin VB.PictureBox p395 
Begin VB.PictureBox p396 
Begin VB.PictureBox p397 
Begin VB.PictureBox p398 
Begin VB.PictureBox p399 
Begin VB.PictureBox p400 
Begin VB.PictureBox p401 
Begin VB.PictureBox p402 
Begin VB.PictureBox p403 
Begin VB.PictureBox p404 
Begin VB.PictureBox p405 
Begin VB.PictureBox p406 
Begin VB.PictureBox p407 
Begin VB.PictureBox p408 
Begin VB.PictureBox p409 
Begin VB.PictureBox p410 
Begin VB.PictureBox p411 
Begin VB.PictureBox p412 
Begin VB.PictureBox p413 
Begin VB.PictureBox p414 
Begin VB.PictureBox p415 
Begin VB.PictureBox p416 
Begin VB.PictureBox p417 
Begin VB.PictureBox p418 
Begin VB.PictureBox p419 
Begin VB.PictureBox p420 
Begin VB.PictureBox p421 
Begin VB.PictureBox p422 
Begin VB.PictureBox p423 
Begin VB.PictureBox p424 
Begin VB.PictureBox p425 
Begin VB.PictureBox p426 
Begin VB.PictureBox p427 
Begin VB.PictureBox p428 
Begin VB.PictureBox p429 
Begin VB.PictureBox p430 
Begin VB.PictureBox p431 
Begin VB.PictureBox p432 
Begin VB.PictureBox p433 
Begin VB.PictureBox p434 
Begin VB.PictureBox p435 
Begin VB.PictureBox p436 
Begin VB.PictureBox p437 
Begin VB.PictureBox p438 
Begin VB.PictureBox p439 
Begin VB.PictureBox p440 
Begin VB.PictureBox p441 
Begin VB.PictureBox p442 
Begin VB.PictureBox p443 
Begin VB.PictureBox p444 
Begin VB.PictureBox p445 
Begin VB.PictureBox p446 
Begin VB.PictureBox p447 
Begin VB.PictureBox p448 
Begin VB.PictureBox p449 
Begin VB.PictureBox p450 
Begin VB.PictureBox p451 
Begin VB.PictureBox p452 
Begin VB.PictureBox p453 
Begin VB.PictureBox p454 
Begin VB.PictureBox p455 
Begin VB.PictureBox p456 
Begin VB.PictureBox p457 
Begin VB.PictureBox p458 
Begin VB.PictureBox p459 
Begin VB.PictureBox p460 
Begin VB.PictureBox p461 
Begin VB.PictureBox p462 
Begin VB.PictureBox p463 
Begin VB.PictureBox p464 
Begin VB.PictureBox p465 
Begin VB.PictureBox p466 
Begin VB.PictureBox p467 
Begin VB.PictureBox p468 
Begin VB.PictureBox p469 
Begin VB.PictureBox p470 
Begin VB.PictureBox p471 
Begin VB.PictureBox p472 
Begin VB.PictureBox p473 
Begin VB.PictureBox p474 
Begin VB.PictureBox p475 
Begin VB.PictureBox p476 
Begin VB.PictureBox p477 
Begin VB.PictureBox p478 
Begin VB.PictureBox p479 
Begin VB.PictureBox p480 
Begin VB.PictureBox p481 
Begin VB.PictureBox p482 
Begin VB.PictureBox p483 
Begin VB.PictureBox p484 
Begin VB.PictureBox p485 
Begin VB.PictureBox p486 
Begin VB.PictureBox p487 
Begin VB.PictureBox p488 
Begin VB.PictureBox p489 
Begin VB.PictureBox p490 
Begin VB.PictureBox p491 
Begin VB.PictureBox p492 
Begin VB.PictureBox p493 
Begin VB.PictureBox p494 
Begin VB.PictureBox p495 
Begin VB.PictureBox p496 
Begin VB.PictureBox p497 
Begin VB.PictureBox p498 
Begin VB.PictureBox p499 
Begin VB.PictureBox p500 
Begin VB.PictureBox p501 
Begin VB.PictureBox p502 
Begin VB.PictureBox p503 
Begin VB.PictureBox p504 
Begin VB.PictureBox p505 
Begin VB.PictureBox p506 
Begin VB.PictureBox p507 
Begin VB.PictureBox p508 
Begin VB.PictureBox p509 
Begin VB.PictureBox p510 
Begin VB.PictureBox p511 
Begin VB.PictureBox p512 
Begin VB.PictureBox p513 
Begin VB.PictureBox p514 
Begin VB.PictureBox p515 
Begin VB.PictureBox p516 
Begin VB.PictureBox p517 
Begin VB.PictureBox p518 
Begin VB.PictureBox p519 
Begin VB.PictureBox p520 
Begin VB.PictureBox p521 
Begin VB.PictureBox p522 
Begin VB.PictureBox p523 
Begin VB.PictureBox p524 
Begin VB.PictureBox p525 
Begin VB.PictureBox p526 
Begin VB.PictureBox p527 
Begin VB.PictureBox p528 
Begin VB.PictureBox p529 
Begin VB.PictureBox p530 
Begin VB.PictureBox p531 
Begin VB.PictureBox p532 
Begin VB.PictureBox p533 
Begin VB.PictureBox p534 
Begin VB.PictureBox p535 
Begin VB.PictureBox p536 
Begin VB.PictureBox p537 
Begin VB.PictureBox p538 
Begin VB.PictureBox p539 
Begin VB.PictureBox p540 
Begin VB.PictureBox p541 
Begin VB.PictureBox p542 
Begin VB.PictureBox p543 
Begin VB.PictureBox p544 
Begin VB.PictureBox p545 
Begin VB.PictureBox p546 
Begin VB.PictureBox p547 
Begin VB.PictureBox p548 
Begin VB.PictureBox p549 
Begin VB.PictureBox p550 
Begin VB.PictureBox p551 
Begin VB.PictureBox p552 
Begin VB.PictureBox p553 
Begin VB.PictureBox p554 
Begin VB.PictureBox p555 
Begin VB.PictureBox p556 
Begin VB.PictureBox p557 
Begin VB.PictureBox p558 
Begin VB.PictureBox p559 
Begin VB.PictureBox p560 
Begin VB.PictureBox p561 
Begin VB.PictureBox p562 
Begin VB.PictureBox p563 
Begin VB.PictureBox p564 
Begin VB.PictureBox p565 
Begin VB.PictureBox p566 
Begin VB.PictureBox p567 
Begin VB.PictureBox p568 
Begin VB.PictureBox p569 
Begin VB.PictureBox p570 
Begin VB.PictureBox p571 
Begin VB.PictureBox p572 
Begin VB.PictureBox p573 
Begin VB.PictureBox p574 
Begin VB.PictureBox p575 
Begin VB.PictureBox p576 
Begin VB.PictureBox p577 
Begin VB.PictureBox p578 
Begin VB.PictureBox p579 
Begin VB.PictureBox p580 
Begin VB.PictureBox p581 
Begin VB.PictureBox p582 
Begin VB.PictureBox p583 
Begin VB.PictureBox p584 
Begin VB.PictureBox p585 
Begin VB.PictureBox p586 
Begin VB.PictureBox p587 
Begin VB.PictureBox p588 
Begin VB.PictureBox p589 
Begin VB.PictureBox p590 
Begin VB.PictureBox p591 
Begin VB.PictureBox p592 
Begin VB.PictureBox p593 
Begin VB.PictureBox p594 
Begin VB.PictureBox p595 
Begin VB.PictureBox p596 
Begin VB.PictureBox p597 
Begin VB.PictureBox p598 
Begin VB.PictureBox p599 
Begin VB.PictureBox p600 
Begin VB.PictureBox p601 
Begin VB.PictureBox p602 
Begin VB.PictureBox p603 
Begin VB.PictureBox p604 
Begin VB.PictureBox p605 
Begin VB.PictureBox p606 
Begin VB.PictureBox p607 
Begin VB.PictureBox p608 
Begin VB.PictureBox p609 
Begin VB.PictureBox p610 
Begin VB.PictureBox p611 
Begin VB.PictureBox p612 
Begin VB.PictureBox p613 
Begin VB.PictureBox p614 
Begin VB.PictureBox p615 
Begin VB.PictureBox p616 
Begin VB.PictureBox p617 
Begin VB.PictureBox p618 
Begin VB.PictureBox p619 
Begin VB.PictureBox p620 
Begin VB.PictureBox p621 
Begin VB.PictureBox p622 
Begin VB.PictureBox p623 
Begin VB.PictureBox p624 
Begin VB.PictureBox p625 
Begin VB.PictureBox p626 
Begin VB.PictureBox p627 
Begin VB.PictureBox p628 
Begin VB.PictureBox p629 
Begin VB.PictureBox p630 
Begin VB.PictureBox p631 
Begin VB.PictureBox p632 
Begin VB.PictureBox p633 
Begin VB.PictureBox p634 
Begin VB.PictureBox p635 
Begin VB.PictureBox p636 
Begin VB.PictureBox p637 
Begin VB.PictureBox p638 
Begin VB.PictureBox p639 
Begin VB.PictureBox p640 
Begin VB.PictureBox p641 
Begin VB.PictureBox p642 
Begin VB.PictureBox p643 
Begin VB.PictureBox p644 
Begin VB.PictureBox p645 
Begin VB.PictureBox p646 
Begin VB.PictureBox p647 
Begin VB.PictureBox p648 
Begin VB.PictureBox p649 
Begin VB.PictureBox p650 
Begin VB.PictureBox p651 
Begin VB.PictureBox p652 
Begin VB.PictureBox p653 
Begin VB.PictureBox p654 
Begin VB.PictureBox p655 
Begin VB.PictureBox p656 
Begin VB.PictureBox p657 
Begin VB.PictureBox p658 
Begin VB.PictureBox p659 
Begin VB.PictureBox p660 
Begin VB.PictureBox p661 
Begin VB.PictureBox p662 
Begin VB.PictureBox p663 
Begin VB.PictureBox p664 
Begin VB.PictureBox p665 
Begin VB.PictureBox p666 
Begin VB.PictureBox p667 
Begin VB.PictureBox p668 
Begin VB.PictureBox p669 
Begin VB.PictureBox p670 
Begin VB.PictureBox p671 
Begin VB.PictureBox p672 
Begin VB.PictureBox p673 
Begin VB.PictureBox p674 
Begin VB.PictureBox p675 
Begin VB.PictureBox p676 
Begin VB.PictureBox p677 
Begin VB.PictureBox p678 
Begin VB.PictureBox p679 
Begin VB.PictureBox p680 
Begin VB.PictureBox p681 
Begin VB.PictureBox p682 
Begin VB.PictureBox p683 
Begin VB.PictureBox p684 
Begin VB.PictureBox p685 
Begin VB.PictureBox p686 
Begin VB.PictureBox p687 
Begin VB.PictureBox p688 
Begin VB.PictureBox p689 
Begin VB.PictureBox p690 
Begin VB.PictureBox p691 
Begin VB.PictureBox p692 
Begin VB.PictureBox p693 
Begin VB.PictureBox p694 
Begin VB.PictureBox p695 
Begin VB.PictureBox p696 
Begin VB.PictureBox p697 
Begin VB.PictureBox p698 
Begin VB.PictureBox p699 
Begin VB.PictureBox p700 
Begin VB.PictureBox p701 
Begin VB.PictureBox p702 
Begin VB.PictureBox p703 
Begin VB.PictureBox p704 
Begin VB.PictureBox p705 
Begin VB.PictureBox p706 
Begin VB.PictureBox p707 
Begin VB.PictureBox p708 
Begin VB.PictureBox p709 
Begin VB.PictureBox p710 
Begin VB.PictureBox p711 
Begin VB.PictureBox p712 
Begin VB.PictureBox p713 
Begin VB.PictureBox p714 
Begin VB.PictureBox p715 
Begin VB.PictureBox p716 
Begin VB.PictureBox p717 
Begin VB.PictureBox p718 
Begin VB.PictureBox p719 
Begin VB.PictureBox p720 
Begin VB.PictureBox p721 
Begin VB.PictureBox p722 
Begin VB.PictureBox p723 
Begin VB.PictureBox p724 
Begin VB.PictureBox p725 
Begin VB.PictureBox p726 
Begin VB.PictureBox p727 
Begin VB.PictureBox p728 
Begin VB.PictureBox p729 
Begin VB.PictureBox p730 
Begin VB.PictureBox p731 
Begin VB.PictureBox p732 
Begin VB.PictureBox p733 
Begin VB.PictureBox p734 
Begin VB.PictureBox p735 
Begin VB.PictureBox p736 
Begin VB.PictureBox p737 
Begin VB.PictureBox p738 
Begin VB.PictureBox p739 
Begin VB.PictureBox p740 
Begin VB.PictureBox p741 
Begin VB.PictureBox p742 
Begin VB.PictureBox p743 
Begin VB.PictureBox p744 
Begin VB.PictureBox p745 
Begin VB.PictureBox p746 
Begin VB.PictureBox p747 
Begin VB.PictureBox p748 
Begin VB.PictureBox p749 
Begin VB.PictureBox p750 
Begin VB.PictureBox p751 
Begin VB.PictureBox p752 
Begin VB.PictureBox p753 
Begin VB.PictureBox p754 
Begin VB.PictureBox p755 
Begin VB.PictureBox p756 
Begin VB.PictureBox p757 
Begin VB.PictureBox p758 
Begin VB.PictureBox p759 
Begin VB.PictureBox p760 
Begin VB.PictureBox p761 
Begin VB.PictureBox p762 
Begin VB.PictureBox p763 
Begin VB.PictureBox p764 
Begin VB.PictureBox p765 
Begin VB.PictureBox p766 
Begin VB.PictureBox p767 
Begin VB.PictureBox p768 
Begin VB.PictureBox p769 
Begin VB.PictureBox p770 
Begin VB.PictureBox p771 
Begin VB.PictureBox p772 
Begin VB.PictureBox p773 
Begin VB.PictureBox p774 
Begin VB.PictureBox p775 
Begin VB.PictureBox p776 
Begin VB.PictureBox p777 
Begin VB.PictureBox p778 
Begin VB.PictureBox p779 
Begin VB.PictureBox p780 
Begin VB.PictureBox p781 
Begin VB.PictureBox p782 
Begin VB.PictureBox p783 
Begin VB.PictureBox p784 
Begin VB.PictureBox p785 
Begin VB.PictureBox p786 
Begin VB.PictureBox p787 
Begin VB.PictureBox p788 
Begin VB.PictureBox p789 
Begin VB.PictureBox p790 
Begin VB.PictureBox p791 
Begin VB.PictureBox p792 
Begin VB.PictureBox p793 
Begin VB.PictureBox p794 
Begin VB.PictureBox p795 
Begin VB.PictureBox p796 
Begin VB.PictureBox p797 
Begin VB.PictureBox p798 
Begin VB.PictureBox p799 
Begin VB.PictureBox p800 
Begin VB.PictureBox p801 
Begin VB.PictureBox p802 
Begin VB.PictureBox p803 
Begin VB.PictureBox p804 
Begin VB.PictureBox p805 
Begin VB.PictureBox p806 
Begin VB.PictureBox p807 
Begin VB.PictureBox p808 
Begin VB.PictureBox p809 
Begin VB.PictureBox p810 
Begin VB.PictureBox p811 
Begin VB.PictureBox p812 
Begin VB.PictureBox p813 
Begin VB.PictureBox p814 
Begin VB.PictureBox p815 
Begin VB.PictureBox p816 
Begin VB.PictureBox p817 
Begin VB.PictureBox p818 
Begin VB.PictureBox p819 
Begin VB.PictureBox p820 
Begin VB.PictureBox p821 
Begin VB.PictureBox p822 
Begin VB.PictureBox p823 
Begin VB.PictureBox p824 
Begin VB.PictureBox p825 
Begin VB.PictureBox p826 
Begin VB.PictureBox p827 
Begin VB.PictureBox p828 
Begin VB.PictureBox p829 
Begin VB.PictureBox p830 
Begin VB.PictureBox p831 
Begin VB.PictureBox p832 
Begin VB.PictureBox p833 
Begin VB.PictureBox p834 
Begin VB.PictureBox p835 
Begin VB.PictureBox p836 
Begin VB.PictureBox p837 
Begin VB.PictureBox p838 
Begin VB.PictureBox p839 
Begin VB.PictureBox p840 
Begin VB.PictureBox p841 
Begin VB.PictureBox p842 
Begin VB.PictureBox p843 
Begin VB.PictureBox p844 
Begin VB.PictureBox p845 
Begin VB.PictureBox p846 
Begin VB.PictureBox p847 
Begin VB.PictureBox p848 
Begin VB.PictureBox p849 
Begin VB.PictureBox p850 
Begin VB.PictureBox p851 
Begin VB.PictureBox p852 
Begin VB.PictureBox p853 
Begin VB.PictureBox p854 
Begin VB.PictureBox p855 
Begin VB.PictureBox p856 
Begin VB.PictureBox p857 
Begin VB.PictureBox p858 
Begin VB.PictureBox p859 
Begin VB.PictureBox p860 
Begin VB.PictureBox p861 
Begin VB.PictureBox p862 
Begin VB.PictureBox p863 
Begin VB.PictureBox p864 
Begin VB.PictureBox p865 
Begin VB.PictureBox p866 
Begin VB.PictureBox p867 
Begin VB.PictureBox p868 
Begin VB.PictureBox p869 
Begin VB.PictureBox p870 
Begin VB.PictureBox p871 
Begin VB.PictureBox p872 
Begin VB.PictureBox p873 
Begin VB.PictureBox p874 
Begin VB.PictureBox p875 
Begin VB.PictureBox p876 
Begin VB.PictureBox p877 
Begin VB.PictureBox p878 
Begin VB.PictureBox p879 
Begin VB.PictureBox p880 
Begin VB.PictureBox p881 
Begin VB.PictureBox p882 
Begin VB.PictureBox p883 
Begin VB.PictureBox p884 
Begin VB.PictureBox p885 
Begin VB.PictureBox p886 
Begin VB.PictureBox p887 
Begin VB.PictureBox p888 
Begin VB.PictureBox p889 
Begin VB.PictureBox p890 
Begin VB.PictureBox p891 
Begin VB.PictureBox p892 
Begin VB.PictureBox p893 
Begin VB.PictureBox p894 
Begin VB.PictureBox p895 
Begin VB.PictureBox p896 
Begin VB.PictureBox p897 
Begin VB.PictureBox p898 
Begin VB.PictureBox p899 
Begin VB.PictureBox p900 
Begin VB.PictureBox p901 
Begin VB.PictureBox p902 
Begin VB.PictureBox p903 
Begin VB.PictureBox p904 
Begin VB.PictureBox p905 
Begin VB.PictureBox p906 
Begin VB.PictureBox p907 
Begin VB.PictureBox p908 
Begin VB.PictureBox p909 
Begin VB.PictureBox p910 
Begin VB.PictureBox p911 
Begin VB.PictureBox p912 
Begin VB.PictureBox p913 
Begin VB.PictureBox p914 
Begin VB.PictureBox p915 
Begin VB.PictureBox p916 
Begin VB.PictureBox p917 
Begin VB.PictureBox p918 
Begin VB.PictureBox p919 
Begin VB.PictureBox p920 
Begin VB.PictureBox p921 
Begin VB.PictureBox p922 
Begin VB.PictureBox p923 
Begin VB.PictureBox p924 
Begin VB.PictureBox p925 
Begin VB.PictureBox p926 
Begin VB.PictureBox p927 
Begin VB.PictureBox p928 
Begin VB.PictureBox p929 
Begin VB.PictureBox p930 
Begin VB.PictureBox p931 
Begin VB.PictureBox p932 
Begin VB.PictureBox p933 
Begin VB.PictureBox p934 
Begin VB.PictureBox p935 
Begin VB.PictureBox p936 
Begin VB.PictureBox p937 
Begin VB.PictureBox p938 
Begin VB.PictureBox p939 
Begin VB.PictureBox p940 
Begin VB.PictureBox p941 
Begin VB.PictureBox p942 
Begin VB.PictureBox p943 
Begin VB.PictureBox p944 
Begin VB.PictureBox p945 
Begin VB.PictureBox p946 
Begin VB.PictureBox p947 
Begin VB.PictureBox p948 
Begin VB.PictureBox p949 
Begin VB.PictureBox p950 
Begin VB.PictureBox p951 
Begin VB.PictureBox p952 
Begin VB.PictureBox p953 
Begin VB.PictureBox p954 
Begin VB.PictureBox p955 
Begin VB.PictureBox p956 
Begin VB.PictureBox p957 
Begin VB.PictureBox p958 
Begin VB.PictureBox p959 
Begin VB.PictureBox p960 
Begin VB.PictureBox p961 
Begin VB.PictureBox p962 
Begin VB.PictureBox p963 
Begin VB.PictureBox p964 
Begin VB.PictureBox p965 
Begin VB.PictureBox p966 
Begin VB.PictureBox p967 
Begin VB.PictureBox p968 
Begin VB.PictureBox p969 
Begin VB.PictureBox p970 
Begin VB.PictureBox p971 
Begin VB.PictureBox p972 
Begin VB.PictureBox p973 
Begin VB.PictureBox p974 
Begin VB.PictureBox p975 
Begin VB.PictureBox p976 
Begin VB.PictureBox p977 
Begin VB.PictureBox p978 
Begin VB.PictureBox p979 
Begin VB.PictureBox p980 
Begin VB.PictureBox p981 
Begin VB.PictureBox p982 
Begin VB.PictureBox p983 
Begin VB.PictureBox p984 
Begin VB.PictureBox p985 
Begin VB.PictureBox p986 
Begin VB.PictureBox p987 
Begin VB.PictureBox p988 
Begin VB.PictureBox p989 
Begin VB.PictureBox p990 
Begin VB.PictureBox p991 
Begin VB.PictureBox p992 
Begin VB.PictureBox p993 
Begin VB.PictureBox p994 
Begin VB.PictureBox p995 
Begin VB.PictureBox p996 
Begin VB.PictureBox p997 
Begin VB.PictureBox p998 
Begin VB.PictureBox p999 
Begin VB.PictureBox p1000 
Begin VB.PictureBox p1001 
Begin VB.PictureBox p1002 
Begin VB.PictureBox p1003 
Begin VB.PictureBox p1004 
Begin VB.PictureBox p1005 
Begin VB.PictureBox p1006 
Begin VB.PictureBox p1007 
Begin VB.PictureBox p1008 
Begin VB.PictureBox p1009 
Begin VB.PictureBox p1010 
Begin VB.PictureBox p1011 
Begin VB.PictureBox p1012 
Begin VB.PictureBox p1013 
Begin VB.PictureBox p1014 
Begin VB.PictureBox p1015 
Begin VB.PictureBox p1016 
Begin VB.PictureBox p1017 
Begin VB.PictureBox p1018 
Begin VB.PictureBox p1019 
Begin VB.PictureBox p1020 
Begin VB.PictureBox p1021 
Begin VB.PictureBox p1022 
Begin VB.PictureBox p1023 
Begin VB.PictureBox p1024 
Begin VB.PictureBox p1025 
Begin VB.PictureBox p1026 
Begin VB.PictureBox p1027 
Begin VB.PictureBox p1028 
Begin VB.PictureBox p1029 
Begin VB.PictureBox p1030 
Begin VB.PictureBox p1031 
Begin VB.PictureBox p1032 
Begin VB.PictureBox p1033 
Begin VB.PictureBox p1034 
Begin VB.PictureBox p1035 
Begin VB.PictureBox p1036 
Begin VB.PictureBox p1037 
Begin VB.PictureBox p1038 
Begin VB.PictureBox p1039 
Begin VB.PictureBox p1040 
Begin VB.PictureBox p1041 
Begin VB.PictureBox p1042 
Begin VB.PictureBox p1043 
Begin VB.PictureBox p1044 
Begin VB.PictureBox p1045 
Begin VB.PictureBox p1046 
Begin VB.PictureBox p1047 
Begin VB.PictureBox p1048 
Begin VB.PictureBox p1049 
Begin VB.PictureBox p1050 
Begin VB.PictureBox p1051 
Begin VB.PictureBox p1052 
Begin VB.PictureBox p1053 
Begin VB.PictureBox p1054 
Begin VB.PictureBox p1055 
Begin VB.PictureBox p1056 
Begin VB.PictureBox p1057 
Begin VB.PictureBox p1058 
Begin VB.PictureBox p1059 
Begin VB.PictureBox p1060 
Begin VB.PictureBox p1061 
Begin VB.PictureBox p1062 
Begin VB.PictureBox p1063 
Begin VB.PictureBox p1064 
Begin VB.PictureBox p1065 
Begin VB.PictureBox p1066 
Begin VB.PictureBox p1067 
Begin VB.PictureBox p1068 
Begin VB.PictureBox p1069 
Begin VB.PictureBox p1070 
Begin VB.PictureBox p1071 
Begin VB.PictureBox p1072 
Begin VB.PictureBox p1073 
Begin VB.PictureBox p1074 
Begin VB.PictureBox p1075 
Begin VB.PictureBox p1076 
Begin VB.PictureBox p1077 
Begin VB.PictureBox p1078 
Begin VB.PictureBox p1079 
Begin VB.PictureBox p1080 
Begin VB.PictureBox p1081 
Begin VB.PictureBox p1082 
Begin VB.PictureBox p1083 
Begin VB.PictureBox p1084 
Begin VB.PictureBox p1085 
Begin VB.PictureBox p1086 
Begin VB.PictureBox p1087 
Begin VB.PictureBox p1088 
Begin VB.PictureBox p1089 
Begin VB.PictureBox p1090 
Begin VB.PictureBox p1091 
Begin VB.PictureBox p1092 
Begin VB.PictureBox p1093 
Begin VB.PictureBox p1094 
Begin VB.PictureBox p1095 
Begin VB.PictureBox p1096 
Begin VB.PictureBox p1097 
Begin VB.PictureBox p1098 
Begin VB.PictureBox p1099 
Begin VB.PictureBox p1100 
Begin VB.PictureBox p1101 
Begin VB.PictureBox p1102 
Begin VB.PictureBox p1103 
Begin VB.PictureBox p1104 
Begin VB.PictureBox p1105 
Begin VB.PictureBox p1106 
Begin VB.PictureBox p1107 
Begin VB.PictureBox p1108 
Begin VB.PictureBox p1109 
Begin VB.PictureBox p1110 
Begin VB.PictureBox p1111 
Begin VB.PictureBox p1112 
Begin VB.PictureBox p1113 
Begin VB.PictureBox p1114 
Begin VB.PictureBox p1115 
Begin VB.PictureBox p1116 
Begin VB.PictureBox p1117 
Begin VB.PictureBox p1118 
Begin VB.PictureBox p1119 
Begin VB.PictureBox p1120 
Begin VB.PictureBox p1121 
Begin VB.PictureBox p1122 
Begin VB.PictureBox p1123 
Begin VB.PictureBox p1124 
Begin VB.PictureBox p1125 
Begin VB.PictureBox p1126 
Begin VB.PictureBox p1127 
Begin VB.PictureBox p1128 
Begin VB.PictureBox p1129 
Begin VB.PictureBox p1130 
Begin VB.PictureBox p1131 
Begin VB.PictureBox p1132 
Begin VB.PictureBox p1133 
Begin VB.PictureBox p1134 
Begin VB.PictureBox p1135 
Begin VB.PictureBox p1136 
Begin VB.PictureBox p1137 
Begin VB.PictureBox p1138 
Begin VB.PictureBox p1139 
Begin VB.PictureBox p1140 
Begin VB.PictureBox p1141 
Begin VB.PictureBox p1142 
Begin VB.PictureBox p1143 
Begin VB.PictureBox p1144 
Begin VB.PictureBox p1145 
Begin VB.PictureBox p1146 
Begin VB.PictureBox p1147 
Begin VB.PictureBox p1148 
Begin VB.PictureBox p1149 
Begin VB.PictureBox p1150 
Begin VB.PictureBox p1151 
Begin VB.PictureBox p1152 
Begin VB.PictureBox p1153 
Begin VB.PictureBox p1154 
Begin VB.PictureBox p1155 
Begin VB.PictureBox p1156 
Begin VB.PictureBox p1157 
Begin VB.PictureBox p1158 
Begin VB.PictureBox p1159 
Begin VB.PictureBox p1160 
Begin VB.PictureBox p1161 
Begin VB.PictureBox p1162 
Begin VB.PictureBox p1163 
Begin VB.PictureBox p1164 
Begin VB.PictureBox p1165 
Begin VB.PictureBox p1166 
Begin VB.PictureBox p1167 
Begin VB.PictureBox p1168 
Begin VB.PictureBox p1169 
Begin VB.PictureBox p1170 
Begin VB.PictureBox p1171 
Begin VB.PictureBox p1172 
Begin VB.PictureBox p1173 
Begin VB.PictureBox p1174 
Begin VB.PictureBox p1175 
Begin VB.PictureBox p1176 
Begin VB.PictureBox p1177 
Begin VB.PictureBox p1178 
Begin VB.PictureBox p1179 
Begin VB.PictureBox p1180 
Begin VB.PictureBox p1181 
Begin VB.PictureBox p1182 
Begin VB.PictureBox p1183 
Begin VB.PictureBox p1184 
Begin VB.PictureBox p1185 
Begin VB.PictureBox p1186 
Begin VB.PictureBox p1187 
Begin VB.PictureBox p1188 
Begin VB.PictureBox p1189 
Begin VB.PictureBox p1190 
Begin VB.PictureBox p1191 
Begin VB.PictureBox p1192 
Begin VB.PictureBox p1193 
Begin VB.PictureBox p1194 
Begin VB.PictureBox p1195 
Begin VB.PictureBox p1196 
Begin VB.PictureBox p1197 
Begin VB.PictureBox p1198 
Begin VB.PictureBox p1199 
Begin VB.PictureBox p1200 
Begin VB.PictureBox p1201 
Begin VB.PictureBox p1202 
Begin VB.PictureBox p1203 
Begin VB.PictureBox p1204 
Begin VB.PictureBox p1205 
Begin VB.PictureBox p1206 
Begin VB.PictureBox p1207 
Begin VB.PictureBox p1208 
Begin VB.PictureBox p1209 
Begin VB.PictureBox p1210 
Begin VB.PictureBox p1211 
Begin VB.PictureBox p1212 
Begin VB.PictureBox p1213 
Begin VB.PictureBox p1214 
Begin VB.PictureBox p1215 
Begin VB.PictureBox p1216 
Begin VB.PictureBox p1217 
Begin VB.PictureBox p1218 
Begin VB.PictureBox p1219 
Begin VB.PictureBox p1220 
Begin VB.PictureBox p1221 
Begin VB.PictureBox p1222 
Begin VB.PictureBox p1223 
Begin VB.PictureBox p1224 
Begin VB.PictureBox p1225 
Begin VB.PictureBox p1226 
Begin VB.PictureBox p1227 
Begin VB.PictureBox p1228 
Begin VB.PictureBox p1229 
Begin VB.PictureBox p1230 
Begin VB.PictureBox p1231 
Begin VB.PictureBox p1232 
Begin VB.PictureBox p1233 
Begin VB.PictureBox p1234 
Begin VB.PictureBox p1235 
Begin VB.PictureBox p1236 
Begin VB.PictureBox p1237 
Begin VB.PictureBox p1238 
Begin VB.PictureBox p1239 
Begin VB.PictureBox p1240 
Begin VB.PictureBox p1241 
Begin VB.PictureBox p1242 
Begin VB.PictureBox p1243 
Begin VB.PictureBox p1244 
Begin VB.PictureBox p1245 
Begin VB.PictureBox p1246 
Begin VB.PictureBox p1247 
Begin VB.PictureBox p1248 
Begin VB.PictureBox p1249 
Begin VB.PictureBox p1250 
Begin VB.PictureBox p1251 
Begin VB.PictureBox p1252 
Begin VB.PictureBox p1253 
Begin VB.PictureBox p1254 
Begin VB.PictureBox p1255 
Begin VB.PictureBox p1256 
Begin VB.PictureBox p1257 
Begin VB.PictureBox p1258 
Begin VB.PictureBox p1259 
Begin VB.PictureBox p1260 
Begin VB.PictureBox p1261 
Begin VB.PictureBox p1262 
Begin VB.PictureBox p1263 
Begin VB.PictureBox p1264 
Begin VB.PictureBox p1265 
Begin VB.PictureBox p1266 
Begin VB.PictureBox p1267 
Begin VB.PictureBox p1268 
Begin VB.PictureBox p1269 
Begin VB.PictureBox p1270 
Begin VB.PictureBox p1271 
Begin VB.PictureBox p1272 
Begin VB.PictureBox p1273 
Begin VB.PictureBox p1274 
Begin VB.PictureBox p1275 
Begin VB.PictureBox p1276 
Begin VB.PictureBox p1277 
Begin VB.PictureBox p1278 
Begin VB.PictureBox p1279 
Begin VB.PictureBox p1280 
Begin VB.PictureBox p1281 
Begin VB.PictureBox p1282 
Begin VB.PictureBox p1283 
Begin VB.PictureBox p1284 
Begin VB.PictureBox p1285 
Begin VB.PictureBox p1286 
Begin VB.PictureBox p1287 
Begin VB.PictureBox p1288 
Begin VB.PictureBox p1289 
Begin VB.PictureBox p1290 
Begin VB.PictureBox p1291 
Begin VB.PictureBox p1292 
Begin VB.PictureBox p1293 
Begin VB.PictureBox p1294 
Begin VB.PictureBox p1295 
Begin VB.PictureBox p1296 
Begin VB.PictureBox p1297 
Begin VB.PictureBox p1298 
Begin VB.PictureBox p1299 
Begin VB.PictureBox p1300 
Begin VB.PictureBox p1301 
Begin VB.PictureBox p1302 
Begin VB.PictureBox p1303 
Begin VB.PictureBox p1304 
Begin VB.PictureBox p1305 
Begin VB.PictureBox p1306 
Begin VB.PictureBox p1307 
Begin VB.PictureBox p1308 
Begin VB.PictureBox p1309 
Begin VB.PictureBox p1310 
Begin VB.PictureBox p1311 
Begin VB.PictureBox p1312 
Begin VB.PictureBox p1313 
Begin VB.PictureBox p1314 
Begin VB.PictureBox p1315 
Begin VB.PictureBox p1316 
Begin VB.PictureBox p1317 
Begin VB.PictureBox p1318 
Begin VB.PictureBox p1319 
Begin VB.PictureBox p1320 
Begin VB.PictureBox p1321 
Begin VB.PictureBox p1322 
Begin VB.PictureBox p1323 
Begin VB.PictureBox p1324 
Begin VB.PictureBox p1325 
Begin VB.PictureBox p1326 
Begin VB.PictureBox p1327 
Begin VB.PictureBox p1328 
Begin VB.PictureBox p1329 
Begin VB.PictureBox p1330 
Begin VB.PictureBox p1331 
Begin VB.PictureBox p1332 
Begin VB.PictureBox p1333 
Begin VB.PictureBox p1334 
Begin VB.PictureBox p1335 
Begin VB.PictureBox p1336 
Begin VB.PictureBox p1337 
Begin VB.PictureBox p1338 
Begin VB.PictureBox p1339 
Begin VB.PictureBox p1340 
Begin VB.PictureBox p1341 
Begin VB.PictureBox p1342 
Begin VB.PictureBox p1343 
Begin VB.PictureBox p1344 
Begin VB.PictureBox p1345 
Begin VB.PictureBox p1346 
Begin VB.PictureBox p1347 
Begin VB.PictureBox p1348 
Begin VB.PictureBox p1349 
Begin VB.PictureBox p1350 
Begin VB.PictureBox p1351 
Begin VB.PictureBox p1352 
Begin VB.PictureBox p1353 
Begin VB.PictureBox p1354 
Begin VB.PictureBox p1355 
Begin VB.PictureBox p1356 
Begin VB.PictureBox p1357 
Begin VB.PictureBox p1358 
Begin VB.PictureBox p1359 
Begin VB.PictureBox p1360 
Begin VB.PictureBox p1361 
Begin VB.PictureBox p1362 
Begin VB.PictureBox p1363 
Begin VB.PictureBox p1364 
Begin VB.PictureBox p1365 
Begin VB.PictureBox p1366 
Begin VB.PictureBox p1367 
Begin VB.PictureBox p1368 
Begin VB.PictureBox p1369 
Begin VB.PictureBox p1370 
Begin VB.PictureBox p1371 
Begin VB.PictureBox p1372 
Begin VB.PictureBox p1373 
Begin VB.PictureBox p1374 
Begin VB.PictureBox p1375 
Begin VB.PictureBox p1376 
Begin VB.PictureBox p1377 
Begin VB.PictureBox p1378 
Begin VB.PictureBox p1379 
Begin VB.PictureBox p1380 
Begin VB.PictureBox p1381 
Begin VB.PictureBox p1382 
Begin VB.PictureBox p1383 
Begin VB.PictureBox p1384 
Begin VB.PictureBox p1385 
Begin VB.PictureBox p1386 
Begin VB.PictureBox p1387 
Begin VB.PictureBox p1388 
Begin VB.PictureBox p1389 
Begin VB.PictureBox p1390 
Begin VB.PictureBox p1391 
Begin VB.PictureBox p1392 
Begin VB.PictureBox p1393 
Begin VB.PictureBox p1394 
Begin VB.PictureBox p1395 
Begin VB.PictureBox p1396 
Begin VB.PictureBox p1397 
Begin VB.PictureBox p1398 
Begin VB.PictureBox p1399 
Begin VB.PictureBox p1400 
Begin VB.PictureBox p1401 
Begin VB.PictureBox p1402 
Begin VB.PictureBox p1403 
Begin VB.PictureBox p1404 
Begin VB.PictureBox p1405 
Begin VB.PictureBox p1406 
Begin VB.PictureBox p1407 
Begin VB.PictureBox p1408 
Begin VB.PictureBox p1409 
Begin VB.PictureBox p1410 
Begin VB.PictureBox p1411 
Begin VB.PictureBox p1412 
Begin VB.PictureBox p1413 
Begin VB.PictureBox p1414 
Begin VB.PictureBox p1415 
Begin VB.PictureBox p1416 
Begin VB.PictureBox p1417 
Begin VB.PictureBox p1418 
Begin VB.PictureBox p1419 
Begin VB.PictureBox p1420 
Begin VB.PictureBox p1421 
Begin VB.PictureBox p1422 
Begin VB.PictureBox p1423 
Begin VB.PictureBox p1424 
Begin VB.PictureBox p1425 
Begin VB.PictureBox p1426 
Begin VB.PictureBox p1427 
Begin VB.PictureBox p1428 
Begin VB.PictureBox p1429 
Begin VB.PictureBox p1430 
Begin VB.PictureBox p1431 
Begin VB.PictureBox p1432 
Begin VB.PictureBox p1433 
Begin VB.PictureBox p1434 
Begin VB.PictureBox p1435 
Begin VB.PictureBox p1436 
Begin VB.PictureBox p1437 
Begin VB.PictureBox p1438 
Begin VB.PictureBox p1439 
Begin VB.PictureBox p1440 
Begin VB.PictureBox p1441 
Begin VB.PictureBox p1442 
Begin VB.PictureBox p1443 
Begin VB.PictureBox p1444 
Begin VB.PictureBox p1445 
Begin VB.PictureBox p1446 
Begin VB.PictureBox p1447 
Begin VB.PictureBox p1448 
Begin VB.PictureBox p1449 
Begin VB.PictureBox p1450 
Begin VB.PictureBox p1451 
Begin VB.PictureBox p1452 
Begin VB.PictureBox p1453 
Begin VB.PictureBox p1454 
Begin VB.PictureBox p1455 
Begin VB.PictureBox p1456 
Begin VB.PictureBox p1457 
Begin VB.PictureBox p1458 
Begin VB.PictureBox p1459 
Begin VB.PictureBox p1460 
Begin VB.PictureBox p1461 
Begin VB.PictureBox p1462 
Begin VB.PictureBox p1463 
Begin VB.PictureBox p1464 
Begin VB.PictureBox p1465 
Begin VB.PictureBox p1466 
Begin VB.PictureBox p1467 
Begin VB.PictureBox p1468 
Begin VB.PictureBox p1469 
Begin VB.PictureBox p1470 
Begin VB.PictureBox p1471 
Begin VB.PictureBox p1472 
Begin VB.PictureBox p1473 
Begin VB.PictureBox p1474 
Begin VB.PictureBox p1475 
Begin VB.PictureBox p1476 
Begin VB.PictureBox p1477 
Begin VB.PictureBox p1478 
Begin VB.PictureBox p1479 
Begin VB.PictureBox p1480 
Begin VB.PictureBox p1481 
Begin VB.PictureBox p1482 
Begin VB.PictureBox p1483 
Begin VB.PictureBox p1484 
Begin VB.PictureBox p1485 
Begin VB.PictureBox p1486 
Begin VB.PictureBox p1487 
Begin VB.PictureBox p1488 
Begin VB.PictureBox p1489 
Begin VB.PictureBox p1490 
Begin VB.PictureBox p1491 
Begin VB.PictureBox p1492 
Begin VB.PictureBox p1493 
Begin VB.PictureBox p1494 
Begin VB.PictureBox p1495 
Begin VB.PictureBox p1496 
Begin VB.PictureBox p1497 
Begin VB.PictureBox p1498 
Begin VB.PictureBox p1499 
Begin VB.PictureBox p1500 
Begin VB.PictureBox p1501 
Begin VB.PictureBox p1502 
Begin VB.PictureBox p1503 
Begin VB.PictureBox p1504 
Begin VB.PictureBox p1505 
Begin VB.PictureBox p1506 
Begin VB.PictureBox p1507 
Begin VB.PictureBox p1508 
Begin VB.PictureBox p1509 
Begin VB.PictureBox p1510 
Begin VB.PictureBox p1511 
Begin VB.PictureBox p1512 
Begin VB.PictureBox p1513 
Begin VB.PictureBox p1514 
Begin VB.PictureBox p1515 
Begin VB.PictureBox p1516 
Begin VB.PictureBox p1517 
Begin VB.PictureBox p1518 
Begin VB.PictureBox p1519 
Begin VB.PictureBox p1520 
Begin VB.PictureBox p1521 
Begin VB.PictureBox p1522 
Begin VB.PictureBox p1523 
Begin VB.PictureBox p1524 
Begin VB.PictureBox p1525 
Begin VB.PictureBox p1526 
Begin VB.PictureBox p1527 
Begin VB.PictureBox p1528 
Begin VB.PictureBox p1529 
Begin VB.PictureBox p1530 
Begin VB.PictureBox p1531 
Begin VB.PictureBox p1532 
Begin VB.PictureBox p1533 
Begin VB.PictureBox p1534 
Begin VB.PictureBox p1535 
Begin VB.PictureBox p1536 
Begin VB.PictureBox p1537 
Begin VB.PictureBox p1538 
Begin VB.PictureBox p1539 
Begin VB.PictureBox p1540 
Begin VB.PictureBox p1541 
Begin VB.PictureBox p1542 
Begin VB.PictureBox p1543 
Begin VB.PictureBox p1544 
Begin VB.PictureBox p1545 
Begin VB.PictureBox p1546 
Begin VB.PictureBox p1547 
Begin VB.PictureBox p1548 
Begin VB.PictureBox p1549 
Begin VB.PictureBox p1550 
Begin VB.PictureBox p1551 
Begin VB.PictureBox p1552 
Begin VB.PictureBox p1553 
Begin VB.PictureBox p1554 
Begin VB.PictureBox p1555 
Begin VB.PictureBox p1556 
Begin VB.PictureBox p1557 
Begin VB.PictureBox p1558 
Begin VB.PictureBox p1559 
Begin VB.PictureBox p1560 
Begin VB.PictureBox p1561 
Begin VB.PictureBox p1562 
Begin VB.PictureBox p1563 
Begin VB.PictureBox p1564 
Begin VB.PictureBox p1565 
Begin VB.PictureBox p1566 
Begin VB.PictureBox p1567 
Begin VB.PictureBox p1568 
Begin VB.PictureBox p1569 
Begin VB.PictureBox p1570 
Begin VB.PictureBox p1571 
Begin VB.PictureBox p1572 
Begin VB.PictureBox p1573 
Begin VB.PictureBox p1574 
Begin VB.PictureBox p1575 
Begin VB.PictureBox p1576 
Begin VB.PictureBox p1577 
Begin VB.PictureBox p1578 
Begin VB.PictureBox p1579 
Begin VB.PictureBox p1580 
Begin VB.PictureBox p1581 
Begin VB.PictureBox p1582 
Begin VB.PictureBox p1583 
Begin VB.PictureBox p1584 
Begin VB.PictureBox p1585 
Begin VB.PictureBox p1586 
Begin VB.PictureBox p1587 
Begin VB.PictureBox p1588 
Begin VB.PictureBox p1589 
Begin VB.PictureBox p1590 
Begin VB.PictureBox p1591 
Begin VB.PictureBox p1592 
Begin VB.PictureBox p1593 
Begin VB.PictureBox p1594 
Begin VB.PictureBox p1595 
Begin VB.PictureBox p1596 
Begin VB.PictureBox p1597 
Begin VB.PictureBox p1598 
Begin VB.PictureBox p1599 
Begin VB.PictureBox p1600 
Begin VB.PictureBox p1601 
Begin VB.PictureBox p1602 
Begin VB.PictureBox p1603 
Begin VB.PictureBox p1604 
Begin VB.PictureBox p1605 
Begin VB.PictureBox p1606 
Begin VB.PictureBox p1607 
Begin VB.PictureBox p1608 
Begin VB.PictureBox p1609 
Begin VB.PictureBox p1610 
Begin VB.PictureBox p1611 
Begin VB.PictureBox p1612 
Begin VB.PictureBox p1613 
Begin VB.PictureBox p1614 
Begin VB.PictureBox p1615 
Begin VB.PictureBox p1616 
Begin VB.PictureBox p1617 
Begin VB.PictureBox p1618 
Begin VB.PictureBox p1619 
Begin VB.PictureBox p1620 
Begin VB.PictureBox p1621 
Begin VB.PictureBox p1622 
Begin VB.PictureBox p1623 
Begin VB.PictureBox p1624 
Begin VB.PictureBox p1625 
Begin VB.PictureBox p1626 
Begin VB.PictureBox p1627 
Begin VB.PictureBox p1628 
Begin VB.PictureBox p1629 
Begin VB.PictureBox p1630 
Begin VB.PictureBox p1631 
Begin VB.PictureBox p1632 
Begin VB.PictureBox p1633 
Begin VB.PictureBox p1634 
Begin VB.PictureBox p1635 
Begin VB.PictureBox p1636 
Begin VB.PictureBox p1637 
Begin VB.PictureBox p1638 
Begin VB.PictureBox p1639 
Begin VB.PictureBox p1640 
Begin VB.PictureBox p1641 
Begin VB.PictureBox p1642 
Begin VB.PictureBox p1643 
Begin VB.PictureBox p1644 
Begin VB.PictureBox p1645 
Begin VB.PictureBox p1646 
Begin VB.PictureBox p1647 
Begin VB.PictureBox p1648 
Begin VB.PictureBox p1649 
Begin VB.PictureBox p1650 
Begin VB.PictureBox p1651 
Begin VB.PictureBox p1652 
Begin VB.PictureBox p1653 
Begin VB.PictureBox p1654 
Begin VB.PictureBox p1655 
Begin VB.PictureBox p1656 
Begin VB.PictureBox p1657 
Begin VB.PictureBox p1658 
Begin VB.PictureBox p1659 
Begin VB.PictureBox p1660 
Begin VB.PictureBox p1661 
Begin VB.PictureBox p1662 
Begin VB.PictureBox p1663 
Begin VB.PictureBox p1664 
Begin VB.PictureBox p1665 
Begin VB.PictureBox p1666 
Begin VB.PictureBox p1667 
Begin VB.PictureBox p1668 
Begin VB.PictureBox p1669 
Begin VB.PictureBox p1670 
Begin VB.PictureBox p1671 
Begin VB.PictureBox p1672 
Begin VB.PictureBox p1673 
Begin VB.PictureBox p1674 
Begin VB.PictureBox p1675 
Begin VB.PictureBox p1676 
Begin VB.PictureBox p1677 
Begin VB.PictureBox p1678 
Begin VB.PictureBox p1679 
Begin VB.PictureBox p1680 
Begin VB.PictureBox p1681 
Begin VB.PictureBox p1682 
Begin VB.PictureBox p1683 
Begin VB.PictureBox p1684 
Begin VB.PictureBox p1685 
Begin VB.PictureBox p1686 
Begin VB.PictureBox p1687 
Begin VB.PictureBox p1688 
Begin VB.PictureBox p1689 
Begin VB.PictureBox p1690 
Begin VB.PictureBox p1691 
Begin VB.PictureBox p1692 
Begin VB.PictureBox p1693 
Begin VB.PictureBox p1694 
Begin VB.PictureBox p1695 
Begin VB.PictureBox p1696 
Begin VB.PictureBox p1697 
Begin VB.PictureBox p1698 
Begin VB.PictureBox p1699 
Begin VB.PictureBox p1700 
Begin VB.PictureBox p1701 
Begin VB.PictureBox p1702 
Begin VB.PictureBox p1703 
Begin VB.PictureBox p1704 
Begin VB.PictureBox p1705 
Begin VB.PictureBox p1706 
Begin VB.PictureBox p1707 
Begin VB.PictureBox p1708 
Begin VB.PictureBox p1709 
Begin VB.PictureBox p1710 
Begin VB.PictureBox p1711 
Begin VB.PictureBox p1712 
Begin VB.PictureBox p1713 
Begin VB.PictureBox p1714 
Begin VB.PictureBox p1715 
Begin VB.PictureBox p1716 
Begin VB.PictureBox p1717 
Begin VB.PictureBox p1718 
Begin VB.PictureBox p1719 
Begin VB.PictureBox p1720 
Begin VB.PictureBox p1721 
Begin VB.PictureBox p1722 
Begin VB.PictureBox p1723 
Begin VB.PictureBox p1724 
Begin VB.PictureBox p1725 
Begin VB.PictureBox p1726 
Begin VB.PictureBox p1727 
Begin VB.PictureBox p1728 
Begin VB.PictureBox p1729 
Begin VB.PictureBox p1730 
Begin VB.PictureBox p1731 
Begin VB.PictureBox p1732 
Begin VB.PictureBox p1733 
Begin VB.PictureBox p1734 
Begin VB.PictureBox p1735 
Begin VB.PictureBox p1736 
Begin VB.PictureBox p1737 
Begin VB.PictureBox p1738 
Begin VB.PictureBox p1739 
Begin VB.PictureBox p1740 
Begin VB.PictureBox p1741 
Begin VB.PictureBox p1742 
Begin VB.PictureBox p1743 
Begin VB.PictureBox p1744 
Begin VB.PictureBox p1745 
Begin VB.PictureBox p1746 
Begin VB.PictureBox p1747 
Begin VB.PictureBox p1748 
Begin VB.PictureBox p1749 
Begin VB.PictureBox p1750 
Begin VB.PictureBox p1751 
Begin VB.PictureBox p1752 
Begin VB.PictureBox p1753 
Begin VB.PictureBox p1754 
Begin VB.PictureBox p1755 
Begin VB.PictureBox p1756 
Begin VB.PictureBox p1757 
Begin VB.PictureBox p1758 
Begin VB.PictureBox p1759 
Begin VB.PictureBox p1760 
Begin VB.PictureBox p1761 
Begin VB.PictureBox p1762 
Begin VB.PictureBox p1763 
Begin VB.PictureBox p1764 
Begin VB.PictureBox p1765 
Begin VB.PictureBox p1766 
Begin VB.PictureBox p1767 
Begin VB.PictureBox p1768 
Begin VB.PictureBox p1769 
Begin VB.PictureBox p1770 
Begin VB.PictureBox p1771 
Begin VB.PictureBox p1772 
Begin VB.PictureBox p1773 
Begin VB.PictureBox p1774 
Begin VB.PictureBox p1775 
Begin VB.PictureBox p1776 
Begin VB.PictureBox p1777 
Begin VB.PictureBox p1778 
Begin VB.PictureBox p1779 
Begin VB.PictureBox p1780 
Begin VB.PictureBox p1781 
Begin VB.PictureBox p1782 
Begin VB.PictureBox p1783 
Begin VB.PictureBox p1784 
Begin VB.PictureBox p1785 
Begin VB.PictureBox p1786 
Begin VB.PictureBox p1787 
Begin VB.PictureBox p1788 
Begin VB.PictureBox p1789 
Begin VB.PictureBox p1790 
Begin VB.PictureBox p1791 
Begin VB.PictureBox p1792 
Begin VB.PictureBox p1793 
Begin VB.PictureBox p1794 
Begin VB.PictureBox p1795 
Begin VB.PictureBox p1796 
Begin VB.PictureBox p1797 
Begin VB.PictureBox p1798 
Begin VB.PictureBox p1799 
Begin VB.PictureBox p1800 
Begin VB.PictureBox p1801 
Begin VB.PictureBox p1802 
Begin VB.PictureBox p1803 
Begin VB.PictureBox p1804 
Begin VB.PictureBox p1805 
Begin VB.PictureBox p1806 
Begin VB.PictureBox p1807 
Begin VB.PictureBox p1808 
Begin VB.PictureBox p1809 
Begin VB.PictureBox p1810 
Begin VB.PictureBox p1811 
Begin VB.PictureBox p1812 
Begin VB.PictureBox p1813 
Begin VB.PictureBox p1814 
Begin VB.PictureBox p1815 
Begin VB.PictureBox p1816 
Begin VB.PictureBox p1817 
Begin VB.PictureBox p1818 
Begin VB.PictureBox p1819 
Begin VB.PictureBox p1820 
Begin VB.PictureBox p1821 
Begin VB.PictureBox p1822 
Begin VB.PictureBox p1823 
Begin VB.PictureBox p1824 
Begin VB.PictureBox p1825 
Begin VB.PictureBox p1826 
Begin VB.PictureBox p1827 
Begin VB.PictureBox p1828 
Begin VB.PictureBox p1829 
Begin VB.PictureBox p1830 
Begin VB.PictureBox p1831 
Begin VB.PictureBox p1832 
Begin VB.PictureBox p1833 
Begin VB.PictureBox p1834 
Begin VB.PictureBox p1835 
Begin VB.PictureBox p1836 
Begin VB.PictureBox p1837 
Begin VB.PictureBox p1838 
Begin VB.PictureBox p1839 
Begin VB.PictureBox p1840 
Begin VB.PictureBox p1841 
Begin VB.PictureBox p1842 
Begin VB.PictureBox p1843 
Begin VB.PictureBox p1844 
Begin VB.PictureBox p1845 
Begin VB.PictureBox p1846 
Begin VB.PictureBox p1847 
Begin VB.PictureBox p1848 
Begin VB.PictureBox p1849 
Begin VB.PictureBox p1850 
Begin VB.PictureBox p1851 
Begin VB.PictureBox p1852 
Begin VB.PictureBox p1853 
Begin VB.PictureBox p1854 
Begin VB.PictureBox p1855 
Begin VB.PictureBox p1856 
Begin VB.PictureBox p1857 
Begin VB.PictureBox p1858 
Begin VB.PictureBox p1859 
Begin VB.PictureBox p1860 
Begin VB.PictureBox p1861 
Begin VB.PictureBox p1862 
Begin VB.PictureBox p1863 
Begin VB.PictureBox p1864 
Begin VB.PictureBox p1865 
Begin VB.PictureBox p1866 
Begin VB.PictureBox p1867 
Begin VB.PictureBox p1868 
Begin VB.PictureBox p1869 
Begin VB.PictureBox p1870 
Begin VB.PictureBox p1871 
Begin VB.PictureBox p1872 
Begin VB.PictureBox p1873 
Begin VB.PictureBox p1874 
Begin VB.PictureBox p1875 
Begin VB.PictureBox p1876 
Begin VB.PictureBox p1877 
Begin VB.PictureBox p1878 
Begin VB.PictureBox p1879 
Begin VB.PictureBox p1880 
Begin VB.PictureBox p1881 
Begin VB.PictureBox p1882 
Begin VB.PictureBox p1883 
Begin VB.PictureBox p1884 
Begin VB.PictureBox p1885 
Begin VB.PictureBox p1886 
Begin VB.PictureBox p1887 
Begin VB.PictureBox p1888 
Begin VB.PictureBox p1889 
Begin VB.PictureBox p1890 
Begin VB.PictureBox p1891 
Begin VB.PictureBox p1892 
Begin VB.PictureBox p1893 
Begin VB.PictureBox p1894 
Begin VB.PictureBox p1895 
Begin VB.PictureBox p1896 
Begin VB.PictureBox p1897 
Begin VB.PictureBox p1898 
Begin VB.PictureBox p1899 
Begin VB.PictureBox p1900 
Begin VB.PictureBox p1901 
Begin VB.PictureBox p1902 
Begin VB.PictureBox p1903 
Begin VB.PictureBox p1904 
Begin VB.PictureBox p1905 
Begin VB.PictureBox p1906 
Begin VB.PictureBox p1907 
Begin VB.PictureBox p1908 
Begin VB.PictureBox p1909 
Begin VB.PictureBox p1910 
Begin VB.PictureBox p1911 
Begin VB.PictureBox p1912 
Begin VB.PictureBox p1913 
Begin VB.PictureBox p1914 
Begin VB.PictureBox p1915 
Begin VB.PictureBox p1916 
Begin VB.PictureBox p1917 
Begin VB.PictureBox p1918 
Begin VB.PictureBox p1919 
Begin VB.PictureBox p1920 
Begin VB.PictureBox p1921 
Begin VB.PictureBox p1922 
Begin VB.PictureBox p1923 
Begin VB.PictureBox p1924 
Begin VB.PictureBox p1925 
Begin VB.PictureBox p1926 
Begin VB.PictureBox p1927 
Begin VB.PictureBox p1928 
Begin VB.PictureBox p1929 
Begin VB.PictureBox p1930 
Begin VB.PictureBox p1931 
Begin VB.PictureBox p1932 
Begin VB.PictureBox p1933 
Begin VB.PictureBox p1934 
Begin VB.PictureBox p1935 
Begin VB.PictureBox p1936 
Begin VB.PictureBox p1937 
Begin VB.PictureBox p1938 
Begin VB.PictureBox p1939 
Begin VB.PictureBox p1940 
Begin VB.PictureBox p1941 
Begin VB.PictureBox p1942 
Begin VB.PictureBox p1943 
Begin VB.PictureBox p1944 
Begin VB.PictureBox p1945 
Begin VB.PictureBox p1946 
Begin VB.PictureBox p1947 
Begin VB.PictureBox p1948 
Begin VB.PictureBox p1949 
Begin VB.PictureBox p1950 
Begin VB.PictureBox p1951 
Begin VB.PictureBox p1952 
Begin VB.PictureBox p1953 
Begin VB.PictureBox p1954 
Begin VB.PictureBox p1955 
Begin VB.PictureBox p1956 
Begin VB.PictureBox p1957 
Begin VB.PictureBox p1958 
Begin VB.PictureBox p1959 
Begin VB.PictureBox p1960 
Begin VB.PictureBox p1961 
Begin VB.PictureBox p1962 
Begin VB.PictureBox p1963 
Begin VB.PictureBox p1964 
Begin VB.PictureBox p1965 
Begin VB.PictureBox p1966 
Begin VB.PictureBox p1967 
Begin VB.PictureBox p1968 
Begin VB.PictureBox p1969 
Begin VB.PictureBox p1970 
Begin VB.PictureBox p1971 
Begin VB.PictureBox p1972 
Begin VB.PictureBox p1973 
Begin VB.PictureBox p1974 
Begin VB.PictureBox p1975 
Begin VB.PictureBox p1976 
Begin VB.PictureBox p1977 
Begin VB.PictureBox p1978 
Begin VB.PictureBox p1979 
Begin VB.PictureBox p1980 
Begin VB.PictureBox p1981 
Begin VB.PictureBox p1982 
Begin VB.PictureBox p1983 
Begin VB.PictureBox p1984 
Begin VB.PictureBox p1985 
Begin VB.PictureBox p1986 
Begin VB.PictureBox p1987 
Begin VB.PictureBox p1988 
Begin VB.PictureBox p1989 
Begin VB.PictureBox p1990 
Begin VB.PictureBox p1991 
Begin VB.PictureBox p1992 
Begin VB.PictureBox p1993 
Begin VB.PictureBox p1994 
Begin VB.PictureBox p1995 
Begin VB.PictureBox p1996 
Begin VB.PictureBox p1997 
Begin VB.PictureBox p1998 
Begin VB.PictureBox p1999 
Begin VB.PictureBox p2000 
Begin VB.PictureBox p2001 
Begin VB.PictureBox p2002 
Begin VB.PictureBox p2003 
Begin VB.PictureBox p2004 
Begin VB.PictureBox p2005 
Begin VB.PictureBox p2006 
Begin VB.PictureBox p2007 
Begin VB.PictureBox p2008 
Begin VB.PictureBox p2009 
Begin VB.PictureBox p2010 
Begin VB.PictureBox p2011 
Begin VB.PictureBox p2012 
Begin VB.PictureBox p2013 
Begin VB.PictureBox p2014 
Begin VB.PictureBox p2015 
Begin VB.PictureBox p2016 
Begin VB.PictureBox p2017 
Begin VB.PictureBox p2018 
Begin VB.PictureBox p2019 
Begin VB.PictureBox p2020 
Begin VB.PictureBox p2021 
Begin VB.PictureBox p2022 
Begin VB.PictureBox p2023 
Begin VB.PictureBox p2024 
Begin VB.PictureBox p2025 
Begin VB.PictureBox p2026 
Begin VB.PictureBox p2027 
Begin VB.PictureBox p2028 
Begin VB.PictureBox p2029 
Begin VB.PictureBox p2030 
Begin VB.PictureBox p2031 
Begin VB.PictureBox p2032 
Begin VB.PictureBox p2033 
Begin VB.PictureBox p2034 
Begin VB.PictureBox p2035 
Begin VB.PictureBox p2036 
Begin VB.PictureBox p2037 
Begin VB.PictureBox p2038 
Begin VB.PictureBox p2039 
Begin VB.PictureBox p2040 
Begin VB.PictureBox p2041 
Begin VB.PictureBox p2042 
Begin VB.PictureBox p2043 
Begin VB.PictureBox p2044 
Begin VB.PictureBox p2045 
Begin VB.PictureBox p2046 
Begin VB.PictureBox p2047 
Begin VB.PictureBox p2048 
Begin VB.PictureBox p2049 
Begin VB.PictureBox p2050 
Begin VB.PictureBox p2051 
Begin VB.PictureBox p2052 
Begin VB.PictureBox p2053 
Begin VB.PictureBox p2054 
Begin VB.PictureBox p2055 
Begin VB.PictureBox p2056 
Begin VB.PictureBox p2057 
Begin VB.PictureBox p2058 
Begin VB.PictureBox p2059 
Begin VB.PictureBox p2060 
Begin VB.PictureBox p2061 
Begin VB.PictureBox p2062 
Begin VB.PictureBox p2063 
Begin VB.PictureBox p2064 
Begin VB.PictureBox p2065 
Begin VB.PictureBox p2066 
Begin VB.PictureBox p2067 
Begin VB.PictureBox p2068 
Begin VB.PictureBox p2069 
Begin VB.PictureBox p2070 
Begin VB.PictureBox p2071 
Begin VB.PictureBox p2072 
Begin VB.PictureBox p2073 
Begin VB.PictureBox p2074 
Begin VB.PictureBox p2075 
Begin VB.PictureBox p2076 
Begin VB.PictureBox p2077 
Begin VB.PictureBox p2078 
Begin VB.PictureBox p2079 
Begin VB.PictureBox p2080 
Begin VB.PictureBox p2081 
Begin VB.PictureBox p2082 
Begin VB.PictureBox p2083 
Begin VB.PictureBox p2084 
Begin VB.PictureBox p2085 
Begin VB.PictureBox p2086 
Begin VB.PictureBox p2087 
Begin VB.PictureBox p2088 
Begin VB.PictureBox p2089 
Begin VB.PictureBox p2090 
Begin VB.PictureBox p2091 
Begin VB.PictureBox p2092 
Begin VB.PictureBox p2093 
Begin VB.PictureBox p2094 
Begin VB.PictureBox p2095 
Begin VB.PictureBox p2096 
Begin VB.PictureBox p2097 
Begin VB.PictureBox p2098 
Begin VB.PictureBox p2099 
Begin VB.PictureBox p2100 
Begin VB.PictureBox p2101 
Begin VB.PictureBox p2102 
Begin VB.PictureBox p2103 
Begin VB.PictureBox p2104 
Begin VB.PictureBox p2105 
Begin VB.PictureBox p2106 
Begin VB.PictureBox p2107 
Begin VB.PictureBox p2108 
Begin VB.PictureBox p2109 
Begin VB.PictureBox p2110 
Begin VB.PictureBox p2111 
Begin VB.PictureBox p2112 
Begin VB.PictureBox p2113 
Begin VB.PictureBox p2114 
Begin VB.PictureBox p2115 
Begin VB.PictureBox p2116 
Begin VB.PictureBox p2117 
Begin VB.PictureBox p2118 
Begin VB.PictureBox p2119 
Begin VB.PictureBox p2120 
Begin VB.PictureBox p2121 
Begin VB.PictureBox p2122 
Begin VB.PictureBox p2123 
Begin VB.PictureBox p2124 
Begin VB.PictureBox p2125 
Begin VB.PictureBox p2126 
Begin VB.PictureBox p2127 
Begin VB.PictureBox p2128 
Begin VB.PictureBox p2129 
Begin VB.PictureBox p2130 
Begin VB.PictureBox p2131 
Begin VB.PictureBox p2132 
Begin VB.PictureBox p2133 
Begin VB.PictureBox p2134 
Begin VB.PictureBox p2135 
Begin VB.PictureBox p2136 
Begin VB.PictureBox p2137 
Begin VB.PictureBox p2138 
Begin VB.PictureBox p2139 
Begin VB.PictureBox p2140 
Begin VB.PictureBox p2141 
Begin VB.PictureBox p2142 
Begin VB.PictureBox p2143 
Begin VB.PictureBox p2144 
Begin VB.PictureBox p2145 
Begin VB.PictureBox p2146 
Begin VB.PictureBox p2147 
Begin VB.PictureBox p2148 
Begin VB.PictureBox p2149 
Begin VB.PictureBox p2150 
Begin VB.PictureBox p2151 
Begin VB.PictureBox p2152 
Begin VB.PictureBox p2153 
Begin VB.PictureBox p2154 
Begin VB.PictureBox p2155 
Begin VB.PictureBox p2156 
Begin VB.PictureBox p2157 
Begin VB.PictureBox p2158 
Begin VB.PictureBox p2159 
Begin VB.PictureBox p2160 
Begin VB.PictureBox p2161 
Begin VB.PictureBox p2162 
Begin VB.PictureBox p2163 
Begin VB.PictureBox p2164 
Begin VB.PictureBox p2165 
Begin VB.PictureBox p2166 
Begin VB.PictureBox p2167 
Begin VB.PictureBox p2168 
Begin VB.PictureBox p2169 
Begin VB.PictureBox p2170 
Begin VB.PictureBox p2171 
Begin VB.PictureBox p2172 
Begin VB.PictureBox p2173 
Begin VB.PictureBox p2174 
Begin VB.PictureBox p2175 
Begin VB.PictureBox p2176 
Begin VB.PictureBox p2177 
Begin VB.PictureBox p2178 
Begin VB.PictureBox p2179 
Begin VB.PictureBox p2180 
Begin VB.PictureBox p2181 
Begin VB.PictureBox p2182 
Begin VB.PictureBox p2183 
Begin VB.PictureBox p2184 
Begin VB.PictureBox p2185 
Begin VB.PictureBox p2186 
Begin VB.PictureBox p2187 
Begin VB.PictureBox p2188 
Begin VB.PictureBox p2189 
Begin VB.PictureBox p2190 
Begin VB.PictureBox p2191 
Begin VB.PictureBox p2192 
Begin VB.PictureBox p2193 
Begin VB.PictureBox p2194 
Begin VB.PictureBox p2195 
Begin VB.PictureBox p2196 
Begin VB.PictureBox p2197 
Begin VB.PictureBox p2198 
Begin VB.PictureBox p2199 
Begin VB.PictureBox p2200 
Begin VB.PictureBox p2201 
Begin VB.PictureBox p2202 
Begin VB.PictureBox p2203 
Begin VB.PictureBox p2204 
Begin VB.PictureBox p2205 
Begin VB.PictureBox p2206 
Begin VB.PictureBox p2207 
Begin VB.PictureBox p2208 
Begin VB.PictureBox p2209 
Begin VB.PictureBox p2210 
Begin VB.PictureBox p2211 
Begin VB.PictureBox p2212 
Begin VB.PictureBox p2213 
Begin VB.PictureBox p2214 
Begin VB.PictureBox p2215 
Begin VB.PictureBox p2216 
Begin VB.PictureBox p2217 
Begin VB.PictureBox p2218 
Begin VB.PictureBox p2219 
Begin VB.PictureBox p2220 
Begin VB.PictureBox p2221 
Begin VB.PictureBox p2222 
Begin VB.PictureBox p2223 
Begin VB.PictureBox p2224 
Begin VB.PictureBox p2225 
Begin VB.PictureBox p2226 
Begin VB.PictureBox p2227 
Begin VB.PictureBox p2228 
Begin VB.PictureBox p2229 
Begin VB.PictureBox p2230 
Begin VB.PictureBox p2231 
Begin VB.PictureBox p2232 
Begin VB.PictureBox p2233 
Begin VB.PictureBox p2234 
Begin VB.PictureBox p2235 
Begin VB.PictureBox p2236 
Begin VB.PictureBox p2237 
Begin VB.PictureBox p2238 
Begin VB.PictureBox p2239 
Begin VB.PictureBox p2240 
Begin VB.PictureBox p2241 
Begin VB.PictureBox p2242 
Begin VB.PictureBox p2243 
Begin VB.PictureBox p2244 
Begin VB.PictureBox p2245 
Begin VB.PictureBox p2246 
Begin VB.PictureBox p2247 
Begin VB.PictureBox p2248 
Begin VB.PictureBox p2249 
Begin VB.PictureBox p2250 
Begin VB.PictureBox p2251 
Begin VB.PictureBox p2252 
Begin VB.PictureBox p2253 
Begin VB.PictureBox p2254 
Begin VB.PictureBox p2255 
Begin VB.PictureBox p2256 
Begin VB.PictureBox p2257 
Begin VB.PictureBox p2258 
Begin VB.PictureBox p2259 
Begin VB.PictureBox p2260 
Begin VB.PictureBox p2261 
Begin VB.PictureBox p2262 
Begin VB.PictureBox p2263 
Begin VB.PictureBox p2264 
Begin VB.PictureBox p2265 
Begin VB.PictureBox p2266 
Begin VB.PictureBox p2267 
Begin VB.PictureBox p2268 
Begin VB.PictureBox p2269 
Begin VB.PictureBox p2270 
Begin VB.PictureBox p2271 
Begin VB.PictureBox p2272 
Begin VB.PictureBox p2273 
Begin VB.PictureBox p2274 
Begin VB.PictureBox p2275 
Begin VB.PictureBox p2276 
Begin VB.PictureBox p2277 
Begin VB.PictureBox p2278 
Begin VB.PictureBox p2279 
Begin VB.PictureBox p2280 
Begin VB.PictureBox p2281 
Begin VB.PictureBox p2282 
Begin VB.PictureBox p2283 
Begin VB.PictureBox p2284 
Begin VB.PictureBox p2285 
Begin VB.PictureBox p2286 
Begin VB.PictureBox p2287 
Begin VB.PictureBox p2288 
Begin VB.PictureBox p2289 
Begin VB.PictureBox p2290 
Begin VB.PictureBox p2291 
Begin VB.PictureBox p2292 
Begin VB.PictureBox p2293 
Begin VB.PictureBox p2294 
Begin VB.PictureBox p2295 
Begin VB.PictureBox p2296 
Begin VB.PictureBox p2297 
Begin VB.PictureBox p2298 
Begin VB.PictureBox p2299 
Begin VB.PictureBox p2300 
Begin VB.PictureBox p2301 
Begin VB.PictureBox p2302 
Begin VB.PictureBox p2303 
Begin VB.PictureBox p2304 
Begin VB.PictureBox p2305 
Begin VB.PictureBox p2306 
Begin VB.PictureBox p2307 
Begin VB.PictureBox p2308 
Begin VB.PictureBox p2309 
Begin VB.PictureBox p2310 
Begin VB.PictureBox p2311 
Begin VB.PictureBox p2312 
Begin VB.PictureBox p2313 
Begin VB.PictureBox p2314 
Begin VB.PictureBox p2315 
Begin VB.PictureBox p2316 
Begin VB.PictureBox p2317 
Begin VB.PictureBox p2318 
Begin VB.PictureBox p2319 
Begin VB.PictureBox p2320 
Begin VB.PictureBox p2321 
Begin VB.PictureBox p2322 
Begin VB.PictureBox p2323 
Begin VB.PictureBox p2324 
Begin VB.PictureBox p2325 
Begin VB.PictureBox p2326 
Begin VB.PictureBox p2327 
Begin VB.PictureBox p2328 
Begin VB.PictureBox p2329 
Begin VB.PictureBox p2330 
Begin VB.PictureBox p2331 
Begin VB.PictureBox p2332 
Begin VB.PictureBox p2333 
Begin VB.PictureBox p2334 
Begin VB.PictureBox p2335 
Begin VB.PictureBox p2336 
Begin VB.PictureBox p2337 
Begin VB.PictureBox p2338 
Begin VB.PictureBox p2339 
Begin VB.PictureBox p2340 
Begin VB.PictureBox p2341 
Begin VB.PictureBox p2342 
Begin VB.PictureBox p2343 
Begin VB.PictureBox p2344 
Begin VB.PictureBox p2345 
Begin VB.PictureBox p2346 
Begin VB.PictureBox p2347 
Begin VB.PictureBox p2348 
Begin VB.PictureBox p2349 
Begin VB.PictureBox p2350 
Begin VB.PictureBox p2351 
Begin VB.PictureBox p2352 
Begin VB.PictureBox p2353 
Begin VB.PictureBox p2354 
Begin VB.PictureBox p2355 
Begin VB.PictureBox p2356 
Begin VB.PictureBox p2357 
Begin VB.PictureBox p2358 
Begin VB.PictureBox p2359 
Begin VB.PictureBox p2360 
Begin VB.PictureBox p2361 
Begin VB.PictureBox p2362 
Begin VB.PictureBox p2363 
Begin VB.PictureBox p2364 
Begin VB.PictureBox p2365 
Begin VB.PictureBox p2366 
Begin VB.PictureBox p2367 
Begin VB.PictureBox p2368 
Begin VB.PictureBox p2369 
Begin VB.PictureBox p2370 
Begin VB.PictureBox p2371 
Begin VB.PictureBox p2372 
Begin VB.PictureBox p2373 
Begin VB.PictureBox p2374 
Begin VB.PictureBox p2375 
Begin VB.PictureBox p2376 
Begin VB.PictureBox p2377 
Begin VB.PictureBox p2378 
Begin VB.PictureBox p2379 
Begin VB.PictureBox p2380 
Begin VB.PictureBox p2381 
Begin VB.PictureBox p2382 
Begin VB.PictureBox p2383 
Begin VB.PictureBox p2384 
Begin VB.PictureBox p2385 
Begin VB.PictureBox p2386 
Begin VB.PictureBox p2387 
Begin VB.PictureBox p2388 
Begin VB.PictureBox p2389 
Begin VB.PictureBox p2390 
Begin VB.PictureBox p2391 
Begin VB.PictureBox p2392 
Begin VB.PictureBox p2393 
Begin VB.PictureBox p2394 
Begin VB.PictureBox p2395 
Begin VB.PictureBox p2396 
Begin VB.PictureBox p2397 
Begin VB.PictureBox p2398 
Begin VB.PictureBox p2399 
Begin VB.PictureBox p2400 
Begin VB.PictureBox p2401 
Begin VB.PictureBox p2402 
Begin VB.PictureBox p2403 
Begin VB.PictureBox p2404 
Begin VB.PictureBox p2405 
Begin VB.PictureBox p2406 
Begin VB.PictureBox p2407 
Begin VB.PictureBox p2408 
Begin VB.PictureBox p2409 
Begin VB.PictureBox p2410 
Begin VB.PictureBox p2411 
Begin VB.PictureBox p2412 
Begin VB.PictureBox p2413 
Begin VB.PictureBox p2414 
Begin VB.PictureBox p2415 
Begin VB.PictureBox p2416 
Begin VB.PictureBox p2417 
Begin VB.PictureBox p2418 
Begin VB.PictureBox p2419 
Begin VB.PictureBox p2420 
Begin VB.PictureBox p2421 
Begin VB.PictureBox p2422 
Begin VB.PictureBox p2423 
Begin VB.PictureBox p2424 
Begin VB.PictureBox p2425 
Begin VB.PictureBox p2426 
Begin VB.PictureBox p2427 
Begin VB.PictureBox p2428 
Begin VB.PictureBox p2429 
Begin VB.PictureBox p2430 
Begin VB.PictureBox p2431 
Begin VB.PictureBox p2432 
Begin VB.PictureBox p2433 
Begin VB.PictureBox p2434 
Begin VB.PictureBox p2435 
Begin VB.PictureBox p2436 
Begin VB.PictureBox p2437 
Begin VB.PictureBox p2438 
Begin VB.PictureBox p2439 
Begin VB.PictureBox p2440 
Begin VB.PictureBox p2441 
Begin VB.PictureBox p2442 
Begin VB.PictureBox p2443 
Begin VB.PictureBox p2444 
Begin VB.PictureBox p2445 
Begin VB.PictureBox p2446 
Begin VB.PictureBox p2447 
Begin VB.PictureBox p2448 
Begin VB.PictureBox p2449 
Begin VB.PictureBox p2450 
Begin VB.PictureBox p2451 
Begin VB.PictureBox p2452 
Begin VB.PictureBox p2453 
Begin VB.PictureBox p2454 
Begin VB.PictureBox p2455 
Begin VB.PictureBox p2456 
Begin VB.PictureBox p2457 
Begin VB.PictureBox p2458 
Begin VB.PictureBox p2459 
Begin VB.PictureBox p2460 
Begin VB.PictureBox p2461 
Begin VB.PictureBox p2462 
Begin VB.PictureBox p2463 
Begin VB.PictureBox p2464 
Begin VB.PictureBox p2465 
Begin VB.PictureBox p2466 
Begin VB.PictureBox p2467 
Begin VB.PictureBox p2468 
Begin VB.PictureBox p2469 
Begin VB.PictureBox p2470 
Begin VB.PictureBox p2471 
Begin VB.PictureBox p2472 
Begin VB.PictureBox p2473 
Begin VB.PictureBox p2474 
Begin VB.PictureBox p2475 
Begin VB.PictureBox p2476 
Begin VB.PictureBox p2477 
Begin VB.PictureBox p2478 
Begin VB.PictureBox p2479 
Begin VB.PictureBox p2480 
Begin VB.PictureBox p2481 
Begin VB.PictureBox p2482 
Begin VB.PictureBox p2483 
Begin VB.PictureBox p2484 
Begin VB.PictureBox p2485 
Begin VB.PictureBox p2486 
Begin VB.PictureBox p2487 
Begin VB.PictureBox p2488 
Begin VB.PictureBox p2489 
Begin VB.PictureBox p2490 
Begin VB.PictureBox p2491 
Begin VB.PictureBox p2492 
Begin VB.PictureBox p2493 
Begin VB.PictureBox p2494 
Begin VB.PictureBox p2495 
Begin VB.PictureBox p2496 
Begin VB.PictureBox p2497 
Begin VB.PictureBox p2498 
Begin VB.PictureBox p2499 
Begin VB.PictureBox p2500 
Begin VB.PictureBox p2501 
Begin VB.PictureBox p2502 
Begin VB.PictureBox p2503 
Begin VB.PictureBox p2504 
Begin VB.PictureBox p2505 
Begin VB.PictureBox p2506 
Begin VB.PictureBox p2507 
Begin VB.PictureBox p2508 
Begin VB.PictureBox p2509 
Begin VB.PictureBox p2510 
Begin VB.PictureBox p2511 
Begin VB.PictureBox p2512 
Begin VB.PictureBox p2513 
Begin VB.PictureBox p2514 
Begin VB.PictureBox p2515 
Begin VB.PictureBox p2516 
Begin VB.PictureBox p2517 
Begin VB.PictureBox p2518 
Begin VB.PictureBox p2519 
Begin VB.PictureBox p2520 
Begin VB.PictureBox p2521 
Begin VB.PictureBox p2522 
Begin VB.PictureBox p2523 
Begin VB.PictureBox p2524 
Begin VB.PictureBox p2525 
Begin VB.PictureBox p2526 
Begin VB.PictureBox p2527 
Begin VB.PictureBox p2528 
Begin VB.PictureBox p2529 
Begin VB.PictureBox p2530 
Begin VB.PictureBox p2531 
Begin VB.PictureBox p2532 
Begin VB.PictureBox p2533 
Begin VB.PictureBox p2534 
Begin VB.PictureBox p2535 
Begin VB.PictureBox p2536 
Begin VB.PictureBox p2537 
Begin VB.PictureBox p2538 
Begin VB.PictureBox p2539 
Begin VB.PictureBox p2540 
Begin VB.PictureBox p2541 
Begin VB.PictureBox p2542 
Begin VB.PictureBox p2543 
Begin VB.PictureBox p2544 
Begin VB.PictureBox p2545 
Begin VB.PictureBox p2546 
Begin VB.PictureBox p2547 
Begin VB.PictureBox p2548 
Begin VB.PictureBox p2549 
Begin VB.PictureBox p2550 
Begin VB.PictureBox p2551 
Begin VB.PictureBox p2552 
Begin VB.PictureBox p2553 
Begin VB.PictureBox p2554 
Begin VB.PictureBox p2555 
Begin VB.PictureBox p2556 
Begin VB.PictureBox p2557 
Begin VB.PictureBox p2558 
Begin VB.PictureBox p2559 
Begin VB.PictureBox p2560 
Begin VB.PictureBox p2561 
Begin VB.PictureBox p2562 
Begin VB.PictureBox p2563 
Begin VB.PictureBox p2564 
Begin VB.PictureBox p2565 
Begin VB.PictureBox p2566 
Begin VB.PictureBox p2567 
Begin VB.PictureBox p2568 
Begin VB.PictureBox p2569 
Begin VB.PictureBox p2570 
Begin VB.PictureBox p2571 
Begin VB.PictureBox p2572 
Begin VB.PictureBox p2573 
Begin VB.PictureBox p2574 
Begin VB.PictureBox p2575 
Begin VB.PictureBox p2576 
Begin VB.PictureBox p2577 
Begin VB.PictureBox p2578 
Begin VB.PictureBox p2579 
Begin VB.PictureBox p2580 
Begin VB.PictureBox p2581 
Begin VB.PictureBox p2582 
Begin VB.PictureBox p2583 
Begin VB.PictureBox p2584 
Begin VB.PictureBox p2585 
Begin VB.PictureBox p2586 
Begin VB.PictureBox p2587 
Begin VB.PictureBox p2588 
Begin VB.PictureBox p2589 
Begin VB.PictureBox p2590 
Begin VB.PictureBox p2591 
Begin VB.PictureBox p2592 
Begin VB.PictureBox p2593 
Begin VB.PictureBox p2594 
Begin VB.PictureBox p2595 
Begin VB.PictureBox p2596 
Begin VB.PictureBox p2597 
Begin VB.PictureBox p2598 
Begin VB.PictureBox p2599 
Begin VB.PictureBox p2600 
Begin VB.PictureBox p2601 
Begin VB.PictureBox p2602 
Begin VB.PictureBox p2603 
Begin VB.PictureBox p2604 
Begin VB.PictureBox p2605 
Begin VB.PictureBox p2606 
Begin VB.PictureBox p2607 
Begin VB.PictureBox p2608 
Begin VB.PictureBox p2609 
Begin VB.PictureBox p2610 
Begin VB.PictureBox p2611 
Begin VB.PictureBox p2612 
Begin VB.PictureBox p2613 
Begin VB.PictureBox p2614 
Begin VB.PictureBox p2615 
Begin VB.PictureBox p2616 
Begin VB.PictureBox p2617 
Begin VB.PictureBox p2618 
Begin VB.PictureBox p2619 
Begin VB.PictureBox p2620 
Begin VB.PictureBox p2621 
Begin VB.PictureBox p2622 
Begin VB.PictureBox p2623 
Begin VB.PictureBox p2624 
Begin VB.PictureBox p2625 
Begin VB.PictureBox p2626 
Begin VB.PictureBox p2627 
Begin VB.PictureBox p2628 
Begin VB.PictureBox p2629 
Begin VB.PictureBox p2630 
Begin VB.PictureBox p2631 
Begin VB.PictureBox p2632 
Begin VB.PictureBox p2633 
Begin VB.PictureBox p2634 
Begin VB.PictureBox p2635 
Begin VB.PictureBox p2636 
Begin VB.PictureBox p2637 
Begin VB.PictureBox p2638 
Begin VB.PictureBox p2639 
Begin VB.PictureBox p2640 
Begin VB.PictureBox p2641 
Begin VB.PictureBox p2642 
Begin VB.PictureBox p2643 
Begin VB.PictureBox p2644 
Begin VB.PictureBox p2645 
Begin VB.PictureBox p2646 
Begin VB.PictureBox p2647 
Begin VB.PictureBox p2648 
Begin VB.PictureBox p2649 
Begin VB.PictureBox p2650 
Begin VB.PictureBox p2651 
Begin VB.PictureBox p2652 
Begin VB.PictureBox p2653 
Begin VB.PictureBox p2654 
Begin VB.PictureBox p2655 
Begin VB.PictureBox p2656 
Begin VB.PictureBox p2657 
Begin VB.PictureBox p2658 
Begin VB.PictureBox p2659 
Begin VB.PictureBox p2660 
Begin VB.PictureBox p2661 
Begin VB.PictureBox p2662 
Begin VB.PictureBox p2663 
Begin VB.PictureBox p2664 
Begin VB.PictureBox p2665 
Begin VB.PictureBox p2666 
Begin VB.PictureBox p2667 
Begin VB.PictureBox p2668 
Begin VB.PictureBox p2669 
Begin VB.PictureBox p2670 
Begin VB.PictureBox p2671 
Begin VB.PictureBox p2672 
Begin VB.PictureBox p2673 
Begin VB.PictureBox p2674 
Begin VB.PictureBox p2675 
Begin VB.PictureBox p2676 
Begin VB.PictureBox p2677 
Begin VB.PictureBox p2678 
Begin VB.PictureBox p2679 
Begin VB.PictureBox p2680 
Begin VB.PictureBox p2681 
Begin VB.PictureBox p2682 
Begin VB.PictureBox p2683 
Begin VB.PictureBox p2684 
Begin VB.PictureBox p2685 
Begin VB.PictureBox p2686 
Begin VB.PictureBox p2687 
Begin VB.PictureBox p2688 
Begin VB.PictureBox p2689 
Begin VB.PictureBox p2690 
Begin VB.PictureBox p2691 
Begin VB.PictureBox p2692 
Begin VB.PictureBox p2693 
Begin VB.PictureBox p2694 
Begin VB.PictureBox p2695 
Begin VB.PictureBox p2696 
Begin VB.PictureBox p2697 
Begin VB.PictureBox p2698 
Begin VB.PictureBox p2699 
Begin VB.PictureBox p2700 
Begin VB.PictureBox p2701 
Begin VB.PictureBox p2702 
Begin VB.PictureBox p2703 
Begin VB.PictureBox p2704 
Begin VB.PictureBox p2705 
Begin VB.PictureBox p2706 
Begin VB.PictureBox p2707 
Begin VB.PictureBox p2708 
Begin VB.PictureBox p2709 
Begin VB.PictureBox p2710 
Begin VB.PictureBox p2711 
Begin VB.PictureBox p2712 
Begin VB.PictureBox p2713 
Begin VB.PictureBox p2714 
Begin VB.PictureBox p2715 
Begin VB.PictureBox p2716 
Begin VB.PictureBox p2717 
Begin VB.PictureBox p2718 
Begin VB.PictureBox p2719 
Begin VB.PictureBox p2720 
Begin VB.PictureBox p2721 
Begin VB.PictureBox p2722 
Begin VB.PictureBox p2723 
Begin VB.PictureBox p2724 
Begin VB.PictureBox p2725 
Begin VB.PictureBox p2726 
Begin VB.PictureBox p2727 
Begin VB.PictureBox p2728 
Begin VB.PictureBox p2729 
Begin VB.PictureBox p2730 
Begin VB.PictureBox p2731 
Begin VB.PictureBox p2732 
Begin VB.PictureBox p2733 
Begin VB.PictureBox p2734 
Begin VB.PictureBox p2735 
Begin VB.PictureBox p2736 
Begin VB.PictureBox p2737 
Begin VB.PictureBox p2738 
Begin VB.PictureBox p2739 
Begin VB.PictureBox p2740 
Begin VB.PictureBox p2741 
Begin VB.PictureBox p2742 
Begin VB.PictureBox p2743 
Begin VB.PictureBox p2744 
Begin VB.PictureBox p2745 
Begin VB.PictureBox p2746 
Begin VB.PictureBox p2747 
Begin VB.PictureBox p2748 
Begin VB.PictureBox p2749 
Begin VB.PictureBox p2750 
Begin VB.PictureBox p2751 
Begin VB.PictureBox p2752 
Begin VB.PictureBox p2753 
Begin VB.PictureBox p2754 
Begin VB.PictureBox p2755 
Begin VB.PictureBox p2756 
Begin VB.PictureBox p2757 
Begin VB.PictureBox p2758 
Begin VB.PictureBox p2759 
Begin VB.PictureBox p2760 
Begin VB.PictureBox p2761 
Begin VB.PictureBox p2762 
Begin VB.PictureBox p2763 
Begin VB.PictureBox p2764 
Begin VB.PictureBox p2765 
Begin VB.PictureBox p2766 
Begin VB.PictureBox p2767 
Begin VB.PictureBox p2768 
Begin VB.PictureBox p2769 
Begin VB.PictureBox p2770 
Begin VB.PictureBox p2771 
Begin VB.PictureBox p2772 
Begin VB.PictureBox p2773 
Begin VB.PictureBox p2774 
Begin VB.PictureBox p2775 
Begin VB.PictureBox p2776 
Begin VB.PictureBox p2777 
Begin VB.PictureBox p2778 
Begin VB.PictureBox p2779 
Begin VB.PictureBox p2780 
Begin VB.PictureBox p2781 
Begin VB.PictureBox p2782 
Begin VB.PictureBox p2783 
Begin VB.PictureBox p2784 
Begin VB.PictureBox p2785 
Begin VB.PictureBox p2786 
Begin VB.PictureBox p2787 
Begin VB.PictureBox p2788 
Begin VB.PictureBox p2789 
Begin VB.PictureBox p2790 
Begin VB.PictureBox p2791 
Begin VB.PictureBox p2792 
Begin VB.PictureBox p2793 
Begin VB.PictureBox p2794 
Begin VB.PictureBox p2795 
Begin VB.PictureBox p2796 
Begin VB.PictureBox p2797 
Begin VB.PictureBox p2798 
Begin VB.PictureBox p2799 
Begin VB.PictureBox p2800 
Begin VB.PictureBox p2801 
Begin VB.PictureBox p2802 
Begin VB.PictureBox p2803 
Begin VB.PictureBox p2804 
Begin VB.PictureBox p2805 
Begin VB.PictureBox p2806 
Begin VB.PictureBox p2807 
Begin VB.PictureBox p2808 
Begin VB.PictureBox p2809 
Begin VB.PictureBox p2810 
Begin VB.PictureBox p2811 
Begin VB.PictureBox p2812 
Begin VB.PictureBox p2813 
Begin VB.PictureBox p2814 
Begin VB.PictureBox p2815 
Begin VB.PictureBox p2816 
Begin VB.PictureBox p2817 
Begin VB.PictureBox p2818 
Begin VB.PictureBox p2819 
Begin VB.PictureBox p2820 
Begin VB.PictureBox p2821 
Begin VB.PictureBox p2822 
Begin VB.PictureBox p2823 
Begin VB.PictureBox p2824 
Begin VB.PictureBox p2825 
Begin VB.PictureBox p2826 
Begin VB.PictureBox p2827 
Begin VB.PictureBox p2828 
Begin VB.PictureBox p2829 
Begin VB.PictureBox p2830 
Begin VB.PictureBox p2831 
Begin VB.PictureBox p2832 
Begin VB.PictureBox p2833 
Begin VB.PictureBox p2834 
Begin VB.PictureBox p2835 
Begin VB.PictureBox p2836 
Begin VB.PictureBox p2837 
Begin VB.PictureBox p2838 
Begin VB.PictureBox p2839 
Begin VB.PictureBox p2840 
Begin VB.PictureBox p2841 
Begin VB.PictureBox p2842 
Begin VB.PictureBox p2843 
Begin VB.PictureBox p2844 
Begin VB.PictureBox p2845 
Begin VB.PictureBox p2846 
Begin VB.PictureBox p2847 
Begin VB.PictureBox p2848 
Begin VB.PictureBox p2849 
Begin VB.PictureBox p2850 
Begin VB.PictureBox p2851 
Begin VB.PictureBox p2852 
Begin VB.PictureBox p2853 
Begin VB.PictureBox p2854 
Begin VB.PictureBox p2855 
Begin VB.PictureBox p2856 
Begin VB.PictureBox p2857 
Begin VB.PictureBox p2858 
Begin VB.PictureBox p2859 
Begin VB.PictureBox p2860 
Begin VB.PictureBox p2861 
Begin VB.PictureBox p2862 
Begin VB.PictureBox p2863 
Begin VB.PictureBox p2864 
Begin VB.PictureBox p2865 
Begin VB.PictureBox p2866 
Begin VB.PictureBox p2867 
Begin VB.PictureBox p2868 
Begin VB.PictureBox p2869 
Begin VB.PictureBox p2870 
Begin VB.PictureBox p2871 
Begin VB.PictureBox p2872 
Begin VB.PictureBox p2873 
Begin VB.PictureBox p2874 
Begin VB.PictureBox p2875 
Begin VB.PictureBox p2876 
Begin VB.PictureBox p2877 
Begin VB.PictureBox p2878 
Begin VB.PictureBox p2879 
Begin VB.PictureBox p2880 
Begin VB.PictureBox p2881 
Begin VB.PictureBox p2882 
Begin VB.PictureBox p2883 
Begin VB.PictureBox p2884 
Begin VB.PictureBox p2885 
Begin VB.PictureBox p2886 
Begin VB.PictureBox p2887 
Begin VB.PictureBox p2888 
Begin VB.PictureBox p2889 
Begin VB.PictureBox p2890 
Begin VB.PictureBox p2891 
Begin VB.PictureBox p2892 
Begin VB.PictureBox p2893 
Begin VB.PictureBox p2894 
Begin VB.PictureBox p2895 
Begin VB.PictureBox p2896 
Begin VB.PictureBox p2897 
Begin VB.PictureBox p2898 
Begin VB.PictureBox p2899 
Begin VB.PictureBox p2900 
Begin VB.PictureBox p2901 
Begin VB.PictureBox p2902 
Begin VB.PictureBox p2903 
Begin VB.PictureBox p2904 
Begin VB.PictureBox p2905 
Begin VB.PictureBox p2906 
Begin VB.PictureBox p2907 
Begin VB.PictureBox p2908 
Begin VB.PictureBox p2909 
Begin VB.PictureBox p2910 
Begin VB.PictureBox p2911 
Begin VB.PictureBox p2912 
Begin VB.PictureBox p2913 
Begin VB.PictureBox p2914 
Begin VB.PictureBox p2915 
Begin VB.PictureBox p2916 
Begin VB.PictureBox p2917 
Begin VB.PictureBox p2918 
Begin VB.PictureBox p2919 
Begin VB.PictureBox p2920 
Begin VB.PictureBox p2921 
Begin VB.PictureBox p2922 
Begin VB.PictureBox p2923 
Begin VB.PictureBox p2924 
Begin VB.PictureBox p2925 
Begin VB.PictureBox p2926 
Begin VB.PictureBox p2927 
Begin VB.PictureBox p2928 
Begin VB.PictureBox p2929 
Begin VB.PictureBox p2930 
Begin VB.PictureBox p2931 
Begin VB.PictureBox p2932 
Begin VB.PictureBox p2933 
Begin VB.PictureBox p2934 
Begin VB.PictureBox p2935 
Begin VB.PictureBox p2936 
Begin VB.PictureBox p2937 
Begin VB.PictureBox p2938 
Begin VB.PictureBox p2939 
Begin VB.PictureBox p2940 
Begin VB.PictureBox p2941 
Begin VB.PictureBox p2942 
Begin VB.PictureBox p2943 
Begin VB.PictureBox p2944 
Begin VB.PictureBox p2945 
Begin VB.PictureBox p2946 
Begin VB.PictureBox p2947 
Begin VB.PictureBox p2948 
Begin VB.PictureBox p2949 
Begin VB.PictureBox p2950 
Begin VB.PictureBox p2951 
Begin VB.PictureBox p2952 
Begin VB.PictureBox p2953 
Begin VB.PictureBox p2954 
Begin VB.PictureBox p2955 
Begin VB.PictureBox p2956 
Begin VB.PictureBox p2957 
Begin VB.PictureBox p2958 
Begin VB.PictureBox p2959 
Begin VB.PictureBox p2960 
Begin VB.PictureBox p2961 
Begin VB.PictureBox p2962 
Begin VB.PictureBox p2963 
Begin VB.PictureBox p2964 
Begin VB.PictureBox p2965 
Begin VB.PictureBox p2966 
Begin VB.PictureBox p2967 
Begin VB.PictureBox p2968 
Begin VB.PictureBox p2969 
Begin VB.PictureBox p2970 
Begin VB.PictureBox p2971 
Begin VB.PictureBox p2972 
Begin VB.PictureBox p2973 
Begin VB.PictureBox p2974 
Begin VB.PictureBox p2975 
Begin VB.PictureBox p2976 
Begin VB.PictureBox p2977 
Begin VB.PictureBox p2978 
Begin VB.PictureBox p2979 
Begin VB.PictureBox p2980 
Begin VB.PictureBox p2981 
Begin VB.PictureBox p2982 
Begin VB.PictureBox p2983 
Begin VB.PictureBox p2984 
Begin VB.PictureBox p2985 
Begin VB.PictureBox p2986 
Begin VB.PictureBox p2987 
Begin VB.PictureBox p2988 
Begin VB.PictureBox p2989 
Begin VB.PictureBox p2990 
Begin VB.PictureBox p2991 
Begin VB.PictureBox p2992 
Begin VB.PictureBox p2993 
Begin VB.PictureBox p2994 
Begin VB.PictureBox p2995 
Begin VB.PictureBox p2996 
Begin VB.PictureBox p2997 
Begin VB.PictureBox p2998 
Begin VB.PictureBox p2999 
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
End
Attribute VB_Name = "frmDeep"
